// A file of fixed-length records addressed by 1-based record number, written through.
#pragma once

#include <limits>
#include <string>

#include "data/record.h"

namespace bw {

class RollbackJournal;
struct JournalFile;

// How a file is opened: the programs read and write (creating a missing file); a tool that
// only looks opens an existing file for reading, so read-only copies can be inspected.
enum class Access { ReadWrite, ReadOnly };

class RecordFile {
 public:
  RecordFile() = default;
  // Opens or creates `path` for reading and writing whole records (ReadOnly: opens an
  // existing file for reading; a write then fails). A record length of 0 opens the file
  // only to learn its length (a file whose one record is the whole file).
  RecordFile(std::string path, int record_length, Access access = Access::ReadWrite);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  int record_length() const { return record_length_; }

  long long length() const;
  // Whole records in the file (length ÷ record length).
  long long count_from_length() const;

  // Throws IoError(kErrPastEnd) for a record that is not wholly in the file.
  Record read(long long record_number) const;
  // Writes straight to the file; a record past the end extends it.
  void write(long long record_number, const Record& record);
  // The whole file as one buffer (for a record-length-0 file). A file longer than `limit`
  // bytes (the most its reader takes, and never more than a buffer holds) is refused with
  // IoError(EFBIG).
  static constexpr long long kLargestBuffer = std::numeric_limits<int>::max();
  Record read_all(long long limit = kLargestBuffer) const;
  // Up to `count` whole records from `first` in one transfer, as one buffer; a run that
  // reaches past the end of the file is cut to the whole records there (empty past it).
  Record read_run(long long first, long long count) const;
  // Writes a buffer of whole records from `first` in one transfer.
  void write_run(long long first, const Record& records);

  void close();

  // Puts the file under a rollback journal (RollbackJournal::open does): writes wait in
  // the journal, and reads see them.
  void attach_journal(RollbackJournal* journal, JournalFile* file) {
    journal_ = journal;
    journaled_ = file;
  }

 private:
  off_t offset_of(long long record_number, const char* op) const;
  long long disk_length() const;
  Record read_from_disk(long long record_number) const;
  std::string path_;
  int record_length_ = 0;
  int fd_ = -1;
  RollbackJournal* journal_ = nullptr;
  JournalFile* journaled_ = nullptr;
};

// Opens a file that must be there (`access` as for RecordFile): a missing one, or a folder
// of that name, raises IoError(ENOENT) instead of being created empty.
RecordFile open_existing(const std::string& path, int record_length, Access access = Access::ReadWrite);

// File-family helpers for files whose record 1 holds the data count in bytes 0-7.
// A zero-length file, or a count that is not a number, reads as 0.
long long header_count(const RecordFile& file);
// Rewrites the count into record 1, keeping the rest of record 1 as it is (spaces in a
// new file).
void write_header_count(RecordFile& file, long long count);

}  // namespace bw
