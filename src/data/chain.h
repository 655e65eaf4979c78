// Following record links safely: a link past the file or a loop stops with an error.
#pragma once

#include <functional>
#include <string>

namespace bw {

// Checks each link of a chain as it is followed. A link is a record number held as a
// double; 0 ends the chain. A link that is not a whole record number inside the file, or
// more steps than the file has records (which only a loop can take), throws
// IoError(kErrBrokenChain). `base` is added to a link to give the file record number
// (1 for chains that count data records after a header record).
class RecordFile;
class ChainCursor {
 public:
  // Learns the number of records again, given the record a link names past the known
  // number (another station may have added records since it was learned).
  using Recount = std::function<long long(long long record)>;
  // With a `recount`, a link past `records_in_file` is refused only when the number
  // learned again does not reach it either.
  ChainCursor(long long records_in_file, std::string where, long long base = 0, Recount recount = {});
  // Checked against the records of `file`: a link past its known end makes the file learn
  // its length again before the link is refused.
  ChainCursor(const RecordFile& file, std::string where, long long base = 0);
  // The same naming the chain "`what``joiner`<file path>", a text made only when an error
  // needs it.
  struct Named {
    const char* what;
    const char* joiner = " in ";
  };
  ChainCursor(const RecordFile& file, Named what, long long base = 0);
  // The file record number for `link`, or 0 at the end of the chain.
  long long follow(double link) {
    // Most links are whole record numbers inside the known file, on a chain shorter than it.
    if (link >= 1 && link < 9e15) {
      const long long whole = static_cast<long long>(link);
      const long long record = whole + base_;
      if (static_cast<double>(whole) == link && record >= 1 && record <= records_ && steps_ < records_) {
        ++steps_;
        return record;
      }
    }
    return follow_checked(link);
  }
  const std::string& where() const;

 private:
  // follow for every link: the end of the chain, a recount past the known end, the errors.
  long long follow_checked(double link);

  long long records_;
  Recount recount_;
  mutable std::string where_;
  mutable const char* what_ = nullptr;  // with joiner_ and path_, names the chain until where_ is made
  const char* joiner_ = nullptr;
  const std::string* path_ = nullptr;
  long long base_;
  long long steps_ = 0;
};

// The file record number that one stored link names, checked as a chain step is: 0 for no
// link; a link that is not a whole record number inside `file` (a fraction, a negative or a
// huge value, NaN) raises IoError(kErrBrokenChain) naming `where`.
long long linked_record(const RecordFile& file, double link, std::string where, long long base = 0);

// Hangs the record that link value `added` names on the end of a chain whose ends are
// `first` and `last`: the old last record's next link (the double at `next_offset`)
// becomes `added`, or `first` does when the chain is empty; then `last` becomes `added`.
// Only those eight bytes of the old last record change; the new record's own links are
// the caller's. `base` turns a link into a file record number. A `last` that names no
// record of the file raises IoError(kErrBrokenChain) before anything is written.
void hang_on_chain(RecordFile& file, double& first, double& last, double added, int next_offset, long long base = 0);

}  // namespace bw
