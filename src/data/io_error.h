// The error every file, device and screen failure raises: a code and the place it happened.
#pragma once

#include <stdexcept>
#include <string>

namespace bw {

// Codes are the system's errno values, plus a few of the record layer's own above 1000.
struct IoError : std::runtime_error {
  IoError(int code, std::string where, const std::string& detail = {});

  int code;
  std::string where;  // the location shown on the error screen: an operation and a file
};

enum RecordErrorCode : int {
  kErrPastEnd = 1001,        // a record read beyond the end of the file, or a short record
  kErrBadRecordNumber = 1002,
  kErrValueOutOfRange = 1003,  // a value the binary layout cannot hold
  kErrBrokenChain = 1004,      // a chain link that loops or points past its file
  kErrBadHeader = 1005,        // a header record that is missing or holds no counter
};

}  // namespace bw
