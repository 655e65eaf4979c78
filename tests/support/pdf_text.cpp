// pdftotext and pdfinfo of poppler-utils, run on a PDF a test wrote.
#include "support/pdf_text.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace bw::test {

namespace {

// The value of an attribute in a tag, 0 if it is not there. The number ends at the closing quote,
// where stod stops reading.
double attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? 0 : std::stod(tag.substr(at + name.size() + 2));
}

std::string unescaped(std::string text) {
  // &amp; has to come last: "&amp;lt;" stands for the text "&lt;", and if it were replaced first,
  // the result would be turned into "<" as well.
  for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                          {"&amp;", "&"}})
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), character);
  return text;
}

// Characters of UTF-8 text: the bytes that do not continue a character.
int columns(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Puts `word` into the line at `column`; a word that would overlap another is marked.
void place(std::string& line, int column, const std::string& word) {
  const int used = columns(line);
  // Words are only ever appended, so a column already passed cannot be reached. The mark gets into
  // the line and makes a comparison with the expected text fail visibly.
  if (column < 0 || used > column) {
    line += "<misplaced>" + word;
    return;
  }
  line += std::string(static_cast<std::size_t>(column - used), ' ') + word;
}

}  // namespace

std::vector<std::vector<std::string>> pdf_text_pages(const std::string& pdf_path, double line_height) {
  const std::string html = command_output("pdftotext -bbox '" + pdf_path + "' -").text;
  std::vector<std::vector<std::string>> pages;
  // Words come line by line but not always left to right: each line's words by column.
  std::vector<std::vector<std::pair<int, std::string>>> words;
  auto finish_page = [&] {
    std::vector<std::string> lines(words.size());
    for (std::size_t row = 0; row < words.size(); ++row) {
      // Sorted by column, because place() can only add to the right end of a line.
      std::sort(words[row].begin(), words[row].end());
      for (const auto& [column, word] : words[row]) place(lines[row], column, word);
    }
    pages.push_back(lines);
    words.clear();
  };
  bool in_page = false;
  for (std::size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
    const std::size_t end = html.find('>', at);
    const std::string tag = html.substr(at, end - at + 1);
    if (tag.starts_with("<page ")) {
      // A page is finished when the next one begins, so a page without words still gives an empty
      // entry and the page numbers stay right.
      if (in_page) finish_page();
      in_page = true;
    } else if (tag.starts_with("<word ")) {
      const std::size_t close = html.find("</word>", end);
      // The middle of the word decides its line, so small differences in height do not matter: 36
      // to 48 points has its middle at 42, and 42 / 12 gives row 3, counted from 0.
      const auto row = static_cast<std::size_t>((attribute(tag, "yMin") + attribute(tag, "yMax")) / 2 / line_height);
      // Ten characters an inch are 7.2 points each: a word at 57.6 points is at 8, less the two
      // columns of paper 6, counted from 0. Rounding takes up small shifts.
      const int column = static_cast<int>(std::lround(attribute(tag, "xMin") / 7.2)) - 2;
      if (words.size() <= row) words.resize(row + 1);
      words[row].emplace_back(column, unescaped(html.substr(end + 1, close - end - 1)));
    }
  }
  // No page tag follows the last page, so it is finished here.
  if (in_page) finish_page();
  return pages;
}

std::string pdf_info(const std::string& pdf_path, const std::string& key) {
  std::istringstream in(command_output("pdfinfo '" + pdf_path + "'").text);
  for (std::string line; std::getline(in, line);) {
    // The colon belongs to the comparison, so that "Page" does not match the line "Pages:".
    if (!line.starts_with(key + ":")) continue;
    const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

}  // namespace bw::test
