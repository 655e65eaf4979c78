// Code page 437, the PC's character set, and its Unicode equivalents.
#include "shared/cp437.h"


namespace bw {
namespace {

// The glyphs of the control codes 1-31 and of the upper half 128-255.
constexpr std::u32string_view kLowGlyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// Translates between code page 437 bytes, Unicode characters and UTF-8 text. The two glyph tables
// are indexed by byte value and serve both directions: cp437_to_unicode reads them directly, and
// unicode_to_cp437 searches through it. cp437_to_utf8 joins that lookup with append_utf8, while
// next_utf8 decodes one character at a time.
constexpr std::u32string_view kHighGlyphs =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// A glyph missing or added would shift the ones after it, so the lengths are checked when
// compiling.
static_assert(kLowGlyphs.size() == 31 && kHighGlyphs.size() == 128);

}  // namespace

char32_t cp437_to_unicode(unsigned char byte) {
  // Byte 0 has no glyph in the tables and shows as a space.
  if (byte == 0) return U' ';
  if (byte < 32) return kLowGlyphs[byte - 1];
  if (byte == 127) return U'⌂';
  if (byte > 127) return kHighGlyphs[byte - 128];
  return byte;
}

std::optional<unsigned char> unicode_to_cp437(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<unsigned char>(character);
  // Printable ASCII was answered above, so only the table glyphs and byte 127 are searched.
  // Starting at 1 leaves out byte 0, which stands for a space.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= 32 && byte < 127) continue;
    if (cp437_to_unicode(static_cast<unsigned char>(byte)) == character) return static_cast<unsigned char>(byte);
  }
  return std::nullopt;
}

// The size of the code point sets the number of bytes: U+2502 becomes E2 94 82.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) append_utf8(out, cp437_to_unicode(static_cast<unsigned char>(byte)));
  return out;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t characters = 0;
  // Continuation bytes have the form 10xxxxxx; counting the others gives characters, not bytes.
  for (const char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return characters;
}

// The caller must keep pos inside the text. It advances only on success, so after an empty result
// it still points at the byte that failed.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) return std::nullopt;
  // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next >> 6) != 0x2) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  pos += length;
  return c;
}

}  // namespace bw
