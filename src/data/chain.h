// Following record links safely: a link past the file or a loop stops with an error.
#pragma once

#include <string>

namespace bw {

// Checks each link of a chain as it is followed. A link is a record number held as a
// double; 0 ends the chain. A link that is not a whole record number inside the file, or
// more steps than the file has records (which only a loop can take), throws
// IoError(kErrBrokenChain). `base` is added to a link to give the file record number
// (1 for chains that count data records after a header record).
class ChainCursor {
 public:
  ChainCursor(long long records_in_file, std::string where, long long base = 0);
  // The file record number for `link`, or 0 at the end of the chain.
  long long follow(double link);

 private:
  long long records_;
  std::string where_;
  long long base_;
  long long steps_ = 0;
};

}  // namespace bw
