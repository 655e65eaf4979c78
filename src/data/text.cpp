// Trimming, padding and upper-casing of fixed-width texts.
#include "data/text.h"

#include <algorithm>
#include <charconv>

namespace bw {

namespace {
// A negative width counts as 0; cast directly it would become a huge size.
std::size_t length_of(int width) { return static_cast<std::size_t>(std::max(width, 0)); }
}  // namespace

bool is_blank(std::string_view text) { return without_trailing_blanks(text).empty(); }

std::string trimmed_right(std::string_view text) { return std::string(without_trailing_blanks(text)); }

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Without this return an all-blank text would reach substr() with npos and throw. Past it a last
  // non-blank surely exists: "  AB " has first 2 and last 3, so 2 characters are kept.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string fit_left(std::string_view text, int width, char fill) {
  std::string out(text.substr(0, length_of(width)));
  // The text is already cut to the width, so this only ever adds fill.
  out.resize(length_of(width), fill);
  return out;
}

std::string fit_right(std::string_view text, int width, char fill) {
  std::string out;
  append_fit_right(out, text, width, fill);
  return out;
}

std::string& append_number(std::string& out, long long number) {
  char digits[24];  // the 20 characters of any long long, and room to spare
  // to_chars() writes no terminating zero; the end it returns gives the length.
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return out.append(digits, static_cast<std::size_t>(end - digits));
}

void append_fit_right(std::string& out, std::string_view text, int width, char fill) {
  const std::size_t w = length_of(width);
  if (text.size() >= w) {
    // "12345" in a width of 3 leaves "345".
    out.append(text.substr(text.size() - w));
    return;
  }
  out.append(w - text.size(), fill).append(text);
}

std::string pad_left(std::string_view text, int width, char fill) {
  // Only a text shorter than the width reaches fit_right(), which would otherwise cut its front.
  return text.size() >= length_of(width) ? std::string(text) : fit_right(text, width, fill);
}

std::string upper_cased(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) > 96 && static_cast<unsigned char>(c) <= 122) c = static_cast<char>(c - 32);
  return text;
}

}  // namespace bw
