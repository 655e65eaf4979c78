// bwdata pdf: a report file of the statement program rendered as a PDF.
#pragma once

#include <string>

namespace bw {

// Renders `report_path` into `pdf_path` with the page size and printer codes of the
// settings at `settings_path` (empty: the documented defaults) and the firm heading of the
// bwheader.dta beside them as the title (none when that file is missing). Throws IoError
// and SettingsError.
void write_report_pdf_command(const std::string& report_path, const std::string& pdf_path,
                              const std::string& settings_path);

}  // namespace bw
