// Appending to a file with a header record: the count, where the next record goes, the header.
#pragma once

#include "data/record_file.h"

namespace bw {

// Which header record a write of the count puts in place.
enum class HeaderRenewal {
  WhenMissing,    // a file without its header record gets `blank`; otherwise only bytes 0-7 change
  WhenCountZero,  // also a header whose count reads 0 is written anew (the archives)
  Always,         // the count always goes into `blank` (the allocation file at the end of a run)
};

// Appends data records after the last one counted in record 1 (bytes 0-7, a C counter).
// Shared: the count is re-read before each record and written after it, as every station
// does inside the update lock. Run: the count is read once and kept in memory; finish()
// writes it (the update program, which has the files to itself for the run).
class HeaderAppender {
 public:
  enum class Mode { Shared, Run };
  // `blank` is the header record a new file gets (spaces unless given).
  HeaderAppender(RecordFile& file, Mode mode, HeaderRenewal renewal = HeaderRenewal::WhenMissing, Record blank = {});

  RecordFile& file() { return file_; }
  // The data records counted so far.
  long long count() const { return count_; }
  // Puts the header record in place when the renewal rule asks for it (append does so
  // first; a run may do it when it opens the file).
  void start();
  // Writes `record` at file record count + 2 and returns that number.
  long long append(const Record& record);
  // Run mode: writes the count into the header (Shared mode wrote it with each record).
  void finish();

 private:
  void write_count();
  RecordFile& file_;
  Mode mode_;
  HeaderRenewal renewal_;
  Record blank_;
  long long count_ = 0;
  bool started_ = false;  // the header record is in place
};

}  // namespace bw
