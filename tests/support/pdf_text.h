// Reading a PDF back as people and e-mail programs see it: its text by page, its facts.
#pragma once

#include <string>
#include <vector>

#include "support/command.h"

namespace bw::test {

// The text of every page laid out again from where poppler's pdftotext finds each word:
// its line from its height on the page at `line_height` points a line, its column at ten
// characters an inch after the two columns of paper before the report's first. Lines up
// to the last that holds a word, without trailing blanks.
std::vector<std::vector<std::string>> pdf_text_pages(const std::string& pdf_path, double line_height = 12);

// A line of pdfinfo ("Pages", "Title", "Page size"): the text after its colon.
std::string pdf_info(const std::string& pdf_path, const std::string& key);

}  // namespace bw::test
