// Trimming, padding and upper-casing of the fixed-width texts that records and screens hold.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bw {

// Only the blank (code 32) counts as padding: stored texts are padded with it, and other
// control or high characters are data.
bool is_blank(std::string_view text);
// The text without its trailing blanks.
std::string trimmed_right(std::string_view text);
// The same in place.
inline std::string_view without_trailing_blanks(std::string_view text) {
  std::size_t end = text.size();
  // Eight at a time while whole words of blanks end it: stored fields are often mostly padding.
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  for (std::uint64_t word; end >= 8; end -= 8) {
    std::memcpy(&word, text.data() + end - 8, 8);
    if (word == kEightBlanks) continue;
    // The blanks at the end of the last word: the bytes above its highest one that differs.
    if constexpr (std::endian::native == std::endian::little)
      return text.substr(0, end - static_cast<std::size_t>(std::countl_zero(word ^ kEightBlanks) / 8));
    break;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}
// The text without its leading and trailing blanks.
std::string trimmed(std::string_view text);

// The text laid left-aligned into a field of `width`: `fill` added on the right, or the
// characters past the width cut off (a stored text field, a screen label).
std::string fit_left(std::string_view text, int width, char fill = ' ');
// The text laid right-aligned into a field of `width`: `fill` added on the left, or the
// characters before the last `width` cut off (a number field keeps its last digits).
std::string fit_right(std::string_view text, int width, char fill = ' ');
// The same added to the end of `out`.
void append_fit_right(std::string& out, std::string_view text, int width, char fill = ' ');
// `number` in digits added to the end of `out`; `out` is returned.
std::string& append_number(std::string& out, long long number);
// Right-aligned in at least `width`: `fill` added on the left, never cut.
std::string pad_left(std::string_view text, int width, char fill = ' ');

// Letters a-z as A-Z (codes 97-122 less 32), everything else as it is: how every
// one-letter answer and every search name is taken.
std::string upper_cased(std::string text);

}  // namespace bw
