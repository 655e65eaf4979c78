// Byte <-> UTF-8 and hex conversions of the data tool's JSON lines.
#include "tools/json_text.h"

#include <algorithm>
#include <stdexcept>

#include "tools/record_shape.h"

namespace bw {

// Converts stored bytes to text that JSON can carry, and back, either as UTF-8 or as pairs of hex
// digits. Each direction has its inverse here, and the two decoders throw std::invalid_argument on
// input the encoders could not have produced, apart from accepting upper-case hex.
// append_json_bytes is the shortcut for whole strings.
std::string bytes_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

void append_json_bytes(std::string& out, std::string_view bytes) {
  // The range test also turns away bytes from 0x80 up, whether char is signed or not.
  const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
  if (!plain) {
    out += Json(bytes_to_utf8(bytes)).dump();
    return;
  }
  out += '"';
  out += bytes;
  out += '"';
}

std::string utf8_to_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    // Only the two-byte forms of U+0080-U+00FF name a stored byte.
    bool two_byte = (b == 0xC2 || b == 0xC3) && i + 1 < text.size() &&
                    (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
    // Lead bytes 0xC0 and 0xC1, which would spell ASCII in two bytes, are refused here too.
    if (!two_byte) throw std::invalid_argument("holds a character that is not one byte (U+0000-U+00FF)");
    // C3 A9 gives 0xC0 | 0x29 = 0xE9, undoing the split in bytes_to_utf8.
    out += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
    ++i;
  }
  return out;
}

std::string to_hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

std::string from_hex(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("is not hex digits");
  };
  // Checked first, so the loop can read hex[i + 1].
  if (hex.size() % 2 != 0) throw std::invalid_argument("is not an even number of hex digits");
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2)
    out += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
  return out;
}

}  // namespace bw
