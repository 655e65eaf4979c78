// A report file of the printer as a PDF: a page per form feed, every column where the text
// puts it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/menu_common.h"

namespace bw {

struct PdfStyle {
  PageSize page_size = PageSize::Letter;
  std::string title;                       // the document's title, UTF-8
  std::vector<std::string> printer_codes;  // code strings the printer takes and the page leaves out
};

// The page size of the settings, every printer code string they hold, and as the title the
// first line of the firm heading that says something (`firm_heading`: the heading lines as
// the statement texts give them, code page 437).
PdfStyle pdf_style(const MenuCommon& settings, const std::vector<std::string>& firm_heading);

// The pages of a report as lines of UTF-8 text: the text between form feeds, each line
// without its line end and trailing blanks. The printer code strings that begin with a
// control character are left out (a form feed inside one still ends the page), so are the
// other control characters; a tab moves to the next multiple of eight columns; the bytes
// of code page 437 become the characters they show. A last page with nothing on it (the
// eject that ends a run) is no page.
std::vector<std::vector<std::string>> report_pages(std::string_view report,
                                                   const std::vector<std::string>& printer_codes);

// The report as a PDF: one page per report page, at ten characters an inch and six lines
// an inch, in DejaVu Sans Mono, embedded. A page that holds more lines than the paper
// takes them closer together, down to eight lines an inch; what is left over after that
// (a report without form feeds) goes on on further sheets. A missing font raises
// IoError(ENOENT) that names its package.
std::string report_pdf(std::string_view report, const PdfStyle& style);

// Reads the report file at `report_path` and writes its PDF to `pdf_path`, both through the
// file seam; raises IoError.
void write_report_pdf(const std::string& report_path, const std::string& pdf_path, const PdfStyle& style);

}  // namespace bw
