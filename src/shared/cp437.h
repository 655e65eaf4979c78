// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The character a code page 437 byte shows on the PC screen (0 shows as a blank).
char32_t cp437_to_unicode(unsigned char byte);
// The code page 437 byte that shows `character`, if there is one.
std::optional<unsigned char> unicode_to_cp437(char32_t character);

void append_utf8(std::string& out, char32_t character);
std::string cp437_to_utf8(std::string_view text);

// The characters of UTF-8 text (its bytes that do not continue a character).
std::size_t utf8_length(std::string_view text);

// Decodes one UTF-8 character at `pos` and moves `pos` past it; nothing for a malformed one.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

}  // namespace bw
