// Numbers in pictures: a field of w positions with d decimals, the sign, a floating "$",
// thousands separators and what a number too wide for its field becomes. The screen
// display, the printed statement, the archive lines and the reports all write numbers so.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace bw {

// The size w.d of a field: `width` positions, `decimals` of them after the point.
struct FieldSize {
  int width = 0;
  int decimals = 0;

  constexpr FieldSize() = default;
  constexpr FieldSize(int width_, int decimals_ = 0) : width(width_), decimals(decimals_) {}
  // A size code w.d as the screens and the statement write it (7.2 is 7 positions with 2
  // decimals): w is its whole part and d ten times the rest, rounded, so that a
  // single-precision 9.2 (9.1999998) still gives 2 decimals.
  constexpr FieldSize(double code)
      : width(static_cast<int>(code + 1e-6)), decimals(static_cast<int>((code - width) * 10 + 0.5)) {}
  bool operator==(const FieldSize&) const = default;
};

struct Picture {
  FieldSize size;
  bool dollar_sign = false;  // one "$" directly before the first digit (after a "-")
  bool commas = false;       // a "," between every three digits of the whole part
  // What a number wider than the field becomes.
  enum class Overflow {
    KeepLast,  // its last w characters (the screen display)
    Stars,     // w "*", so a line keeps its width and never shows a cut figure
    Widen,     // the whole number, wider than the field (printed amounts and reports)
  } overflow = Overflow::Widen;
};

// A whole number of units of the last decimal (cents for d = 2) as the picture writes it,
// without padding: "-" when negative, "$", the whole part with its separators (at least one
// digit: 5 cents are "0.05"), then "." and d decimals. Its length is the number of
// positions the number needs: print_amount puts an amount that needs the whole width or
// more on a line of its own, moved left by the excess.
std::string picture_digits(long long units, const Picture& picture);
// The same written into `buffer`, which the returned text views.
inline constexpr std::size_t kPictureRoom = 64;
std::string_view picture_digits_into(long long units, const Picture& picture, char (&buffer)[kPictureRoom]);

// picture_digits right-aligned in w positions with blanks in front; a longer text by the
// picture's overflow rule.
std::string format_picture(long long units, const Picture& picture);

// A stored value (a binary floating value of whole units) rounded by the rule of
// data/money.h and formatted; a value that no field can show (not finite, or 10^18 and
// more) is w "*".
std::string format_stored(double stored, const Picture& picture);

// The archive lines' pictures: a stored value in w.d, stars when it does not fit, written
// into the `width` characters at `out` (a line puts its figures in place without a string).
void picture_number_into(char* out, double stored, int width, int decimals);
inline std::string picture_number(double stored, int width, int decimals) {
  std::string text(static_cast<std::size_t>(std::max(width, 0)), ' ');
  picture_number_into(text.data(), stored, width, decimals);
  return text;
}

// A decimal number as the user typed it ("12.5", "-3.456"; leading blanks skipped, read up
// to the first character that cannot continue it, blank as 0) in units of the d-th decimal,
// rounded by the rule on the digits themselves, so 12.345 gives 1235 exactly.
long long typed_units(std::string_view typed, int decimals);

}  // namespace bw
