// Fixed-width number pictures such as "####.##" for the text lines the data files hold.
#pragma once

#include <string>

namespace bw {

// A stored whole number of units of the last decimal (cents, hundredths), rounded to a
// whole number and shown with `decimals` places, right-aligned in `width` characters: a
// "0" before the point when the value is below 1, "-" directly before the first digit of
// a negative value. A value whose text needs more than `width` characters fills the field
// with "*", so a line keeps its width and never shows a cut figure.
std::string picture_number(double stored, int width, int decimals);

// Text laid into a field of `width`: padded with spaces on the right or cut.
std::string fit_text(const std::string& text, int width);

}  // namespace bw
