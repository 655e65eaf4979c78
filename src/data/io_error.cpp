// IoError construction with a readable message.
#include "data/io_error.h"

#include <cstring>

#include <fmt/format.h>

namespace bw {

namespace {
// Turns an error code into the message that what() returns. The record layer's own codes get fixed
// wording, because strerror knows only errno values; other codes go to strerror. An empty detail
// adds no parentheses.
std::string describe(int code, const std::string& where, const std::string& detail) {
  std::string reason;
  switch (code) {
    case kErrPastEnd: reason = "record past the end of the file"; break;
    case kErrBadRecordNumber: reason = "bad record number"; break;
    case kErrValueOutOfRange: reason = "value out of range for its field"; break;
    case kErrBrokenChain: reason = "broken record chain"; break;
    case kErrBadHeader: reason = "damaged header record"; break;
    default: reason = std::strerror(code); break;
  }
  std::string text = fmt::format("error {} in {}: {}", code, where, reason);
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}
}  // namespace

// The base class is built first, so describe reads where_ before the member initializer moves it
// away.
IoError::IoError(int code_, std::string where_, const std::string& detail)
    : std::runtime_error(describe(code_, where_, detail)), code(code_), where(std::move(where_)) {}

}  // namespace bw
