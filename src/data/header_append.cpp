// The header-count rule of appended records, for stations that share the files and for a run.
#include "data/header_append.h"

#include <utility>

namespace bw {

HeaderAppender::HeaderAppender(RecordFile& file, Mode mode, HeaderRenewal renewal, Record blank)
    : file_(file), mode_(mode), renewal_(renewal), blank_(blank.length() ? std::move(blank) : Record(file.record_length())) {
  if (mode_ == Mode::Run) count_ = header_count(file_);
}

void HeaderAppender::start() {
  if (started_) return;
  const bool missing = file_.length() < file_.record_length();
  if (renewal_ == HeaderRenewal::WhenCountZero && count_ == 0)
    file_.write(1, blank_);  // the archives' header line stays blank until the count is stored
  else if (missing || renewal_ == HeaderRenewal::Always)
    write_count();
  started_ = true;
}

long long HeaderAppender::append(const Record& record) {
  if (mode_ == Mode::Shared) {
    count_ = header_count(file_);
    started_ = false;
  }
  start();
  const long long n = count_ + 2;
  file_.write(n, record);
  ++count_;
  if (mode_ == Mode::Shared) write_count();
  return n;
}

void HeaderAppender::finish() {
  if (mode_ == Mode::Run && started_) write_count();
}

void HeaderAppender::write_count() {
  const bool renew = renewal_ == HeaderRenewal::Always || file_.length() < file_.record_length() ||
                     (renewal_ == HeaderRenewal::WhenCountZero && header_count(file_) == 0);
  Record header = renew ? blank_ : file_.read(1);
  header.put_counter(0, count_);
  file_.write(1, header);
}

}  // namespace bw
