// Stored bytes as JSON text: each byte 0x00-0xFF is the code point of the same number.
#pragma once

#include <string>
#include <string_view>

namespace bw {

// Bytes 0x80-0xFF (code page 437 characters) become U+0080-U+00FF in UTF-8, so any
// stored byte survives a trip through JSON.
std::string bytes_to_utf8(std::string_view bytes);
// The reverse; throws std::invalid_argument for malformed UTF-8 or a code point above U+00FF.
std::string utf8_to_bytes(std::string_view text);

// Stored `bytes` as a JSON string appended to `out`: what dumping their UTF-8 form as a
// JSON value writes, without building the value when the bytes need no escaping.
void append_json_bytes(std::string& out, std::string_view bytes);

std::string to_hex(std::string_view bytes);
// Throws std::invalid_argument unless `hex` is an even number of hex digits.
std::string from_hex(std::string_view hex);

}  // namespace bw
