// Number pictures: rounding, the decimal point, the sign and the overflow mark.
#include "data/picture.h"

#include <cmath>

#include <fmt/format.h>

namespace bw {

std::string picture_number(double stored, int width, int decimals) {
  double rounded = std::floor(stored + 0.5);
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 1e18) return std::string(static_cast<std::size_t>(width), '*');
  long long value = static_cast<long long>(rounded);
  std::string digits = fmt::format("{}", value < 0 ? -value : value);
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  }
  if (value < 0) digits.insert(0, "-");
  if (static_cast<int>(digits.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string fit_text(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<std::size_t>(width));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

}  // namespace bw
