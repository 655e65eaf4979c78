// Numbers in fixed-width screen fields of size w.d.
#include "shared/numeric_display.h"

namespace bw {

std::string format_units(long long units, FieldSize size) {
  return format_picture(units, {.size = size, .overflow = Picture::Overflow::KeepLast});
}

}  // namespace bw
