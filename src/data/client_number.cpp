// Client-number format and client numbers.
#include "data/client_number.h"

#include <cmath>

#include "data/text.h"

namespace bw {

// Converts the client-number format and client numbers between text and values. A client number is
// one whole double whose last m digits are the matter, so splitting it needs only a division by
// 10^m, and every conversion takes the format along. A prompt's text passes typed_client_number,
// which limits the client digits, then ClientNumber::parse, which limits the characters and matter
// digits, and last ClientNumber::typed, which makes the number.
std::optional<ClientNumberFormat> ClientNumberFormat::parse(std::string_view text) {
  const auto point = text.find('.');
  // The point must follow one or two characters and be followed by exactly one: "12.3" has its
  // point at 2 and 2 + 2 equals its size of 4.
  if (point == std::string_view::npos || point == 0 || point > 2 || point + 2 != text.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != point && (text[i] < '0' || text[i] > '9')) return std::nullopt;
  ClientNumberFormat format;
  format.width = point == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
  format.matter = text[point + 1] - '0';
  return format;
}

std::string ClientNumberFormat::text() const { return std::to_string(width) + "." + std::to_string(matter); }

double ClientNumberFormat::matter_scale() const { return bw::matter_scale(matter); }

double matter_scale(int matter_digits) { return std::pow(10.0, matter_digits); }

double client_part(double client_no, int matter_digits) { return std::floor(client_no / matter_scale(matter_digits)); }

ClientNumber ClientNumber::typed(std::string_view text, ClientNumberFormat format) {
  return ClientNumber(static_cast<double>(typed_units(text, format.matter)));
}

std::optional<ClientNumber> ClientNumber::parse(std::string_view text, ClientNumberFormat format) {
  const auto point = text.find('.');
  // With m = 3, "104.0015" has 8 - 3 - 1 = 4 decimals and is refused here, before typed could
  // round it.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      (point != std::string_view::npos &&
       (text.find('.', point + 1) != std::string_view::npos || text.size() - point - 1 > static_cast<std::size_t>(format.matter))))
    return std::nullopt;
  return typed(text, format);
}

std::optional<ClientNumber> typed_client_number(std::string_view typed, ClientNumberFormat format) {
  // The point takes one of the t positions: 7.3 leaves 7 - 3 - 1 = 3 client digits, so "1040" is
  // refused. Leading zeros count as digits too.
  const int client_digits = format.matter > 0 ? format.width - format.matter - 1 : format.width;
  if (static_cast<int>(typed.substr(0, typed.find('.')).size()) > client_digits) return std::nullopt;
  return ClientNumber::parse(typed, format);
}

double ClientNumber::client(ClientNumberFormat format) const { return client_part(stored_, format.matter); }

double ClientNumber::matter(ClientNumberFormat format) const {
  // For 104001 under m = 3 the client part is 104, which leaves 104001 - 104000 = 1.
  return stored_ - client(format) * format.matter_scale();
}

std::string ClientNumber::shown(ClientNumberFormat format) const {
  return format_stored(stored_, {.size = format.field_size(), .overflow = Picture::Overflow::KeepLast});
}

std::string ClientNumber::printed(ClientNumberFormat format, int width) const {
  return pad_left(format_stored(stored_, {.size = {0, format.matter}}), width);
}

}  // namespace bw
