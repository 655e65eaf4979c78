// The firm's client-number format t.m and client numbers: parsed as typed, shown on the
// screen and in print, split into client and matter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/picture.h"

namespace bw {

// t.m: a client number is shown t characters wide, the "." before the matter included, and
// its last m digits are the matter (m = 0: no matter part). The settings hold it as the
// text "7.3"; it is parsed once, when the settings are read.
struct ClientNumberFormat {
  int width = 7;   // t, 1 to 15 (a double holds 15 digits exactly)
  int matter = 3;  // m, fewer than t

  // The text "t.m": one or two digits, a point and one digit; text of another shape gives
  // nothing. Whether the numbers are usable is in_range().
  static std::optional<ClientNumberFormat> parse(std::string_view text);
  // t from 1 to 15 and m below t.
  bool in_range() const { return width >= 1 && width <= 15 && matter < width; }
  // "t.m", as the settings file writes it.
  std::string text() const;
  double matter_scale() const;
  // The field a client number is entered and shown in: t positions, m decimals.
  FieldSize field_size() const { return {width, matter}; }
  bool operator==(const ClientNumberFormat&) const = default;
};

// 10^m for a client-number format with m matter digits.
double matter_scale(int matter_digits);
// The client part of a stored number: the integer part of number ÷ 10^m.
double client_part(double client_no, int matter_digits);

// A stored client number: client × 10^m + matter, a whole number held in a double.
class ClientNumber {
 public:
  constexpr ClientNumber() = default;
  constexpr explicit ClientNumber(double stored) : stored_(stored) {}

  // What the user typed into a client-number field: a decimal number whose m decimals are
  // the matter, read and rounded as the field editor reads a typed value ("104.001" and
  // "104.0010" give 104001, "104" gives 104000, "104.0015" rounds to 104002).
  static ClientNumber typed(std::string_view text, ClientNumberFormat format);
  // The same, refusing what is not digits with at most one point and at most m digits
  // after it (a matter the format cannot hold is not rounded onto another matter).
  static std::optional<ClientNumber> parse(std::string_view text, ClientNumberFormat format);

  double stored() const { return stored_; }
  // The client part: the integer part of number ÷ 10^m; the matters of a client share it.
  double client(ClientNumberFormat format) const;
  // The matter part: the last m digits.
  double matter(ClientNumberFormat format) const;

  // On the screen: right-aligned in t characters with "." before the last m digits; a
  // longer number keeps its last t characters.
  std::string shown(ClientNumberFormat format) const;
  // In print: the same form right-aligned in `width` (0: no padding), never cut.
  std::string printed(ClientNumberFormat format, int width = 0) const;

  auto operator<=>(const ClientNumber&) const = default;

 private:
  double stored_ = 0;
};

// A number as typed at a client-number prompt ("104.001", "104"), or nothing when it is not
// a number or has more client digits than the format allows (t - m - 1 with matter digits,
// else t) or more matter digits than m.
std::optional<ClientNumber> typed_client_number(std::string_view typed, ClientNumberFormat format);

}  // namespace bw
