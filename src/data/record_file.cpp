// RecordFile over the file seam, and the header-count rule.
#include "data/record_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "data/file_io.h"
#include "data/io_error.h"
#include "data/rollback_journal.h"

namespace bw {

RecordFile::RecordFile(std::string path, int record_length, Access access)
    : path_(std::move(path)), record_length_(record_length) {
  if (record_length < 0) throw IoError(kErrBadRecordNumber, "open " + path_, "negative record length");
  fd_ = file_io().open(path_, access == Access::ReadOnly ? O_RDONLY : O_RDWR | O_CREAT, 0666);
  if (fd_ < 0) throw IoError(errno, "open " + path_);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) file_io().close(fd_);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      record_length_(other.record_length_),
      fd_(std::exchange(other.fd_, -1)),
      journal_(std::exchange(other.journal_, nullptr)),
      journaled_(std::exchange(other.journaled_, nullptr)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) file_io().close(fd_);
    path_ = std::move(other.path_);
    record_length_ = other.record_length_;
    fd_ = std::exchange(other.fd_, -1);
    journal_ = std::exchange(other.journal_, nullptr);
    journaled_ = std::exchange(other.journaled_, nullptr);
  }
  return *this;
}

void RecordFile::close() {
  if (fd_ < 0) return;
  int fd = std::exchange(fd_, -1);
  if (file_io().close(fd) != 0) throw IoError(errno, "close " + path_);
}

long long RecordFile::disk_length() const {
  if (fd_ < 0) throw IoError(EBADF, "length of " + path_);
  off_t size = file_io().size(fd_);
  if (size < 0) throw IoError(errno, "length of " + path_);
  return size;
}

long long RecordFile::length() const {
  if (fd_ < 0) throw IoError(EBADF, "length of " + path_);
  return journal_ ? journal_->length(*journaled_) : disk_length();
}

long long RecordFile::count_from_length() const {
  return record_length_ > 0 ? length() / record_length_ : 0;
}

off_t RecordFile::offset_of(long long record_number, const char* op) const {
  if (fd_ < 0) throw IoError(EBADF, std::string(op) + " " + path_);
  if (record_number < 1 || record_length_ <= 0)
    throw IoError(kErrBadRecordNumber, std::string(op) + " " + path_, "record " + std::to_string(record_number));
  return static_cast<off_t>(record_number - 1) * record_length_;
}

Record RecordFile::read(long long record_number) const {
  if (journal_) {
    offset_of(record_number, "read");
    if (const std::uint8_t* waiting = journal_->waiting(*journaled_, record_number))
      return Record(std::vector<std::uint8_t>(waiting, waiting + record_length_));
  }
  return read_from_disk(record_number);
}

Record RecordFile::read_from_disk(long long record_number) const {
  off_t offset = offset_of(record_number, "read");
  Record record(record_length_);
  ssize_t n = journal_ ? static_cast<ssize_t>(journal_->read(*journaled_, offset, record.data(), record.bytes().size()))
                       : file_io().pread(fd_, record.data(), static_cast<std::size_t>(record_length_), offset);
  if (n < 0) throw IoError(errno, "read " + path_, "record " + std::to_string(record_number));
  if (n != record_length_)
    throw IoError(kErrPastEnd, "read " + path_, "record " + std::to_string(record_number));
  return record;
}

void RecordFile::write(long long record_number, const Record& record) {
  off_t offset = offset_of(record_number, "write");
  if (record.length() != record_length_)
    throw IoError(kErrBadRecordNumber, "write " + path_, "record buffer of the wrong length");
  if (journal_) return journal_->stage(*journaled_, record_number, record);
  ssize_t n = file_io().pwrite(fd_, record.data(), static_cast<std::size_t>(record_length_), offset);
  if (n != record_length_) throw IoError(n < 0 ? errno : EIO, "write " + path_, "record " + std::to_string(record_number));
}

Record RecordFile::read_all(long long limit) const {
  const long long size = length();
  limit = std::min(limit, kLargestBuffer);
  if (size > limit)
    throw IoError(EFBIG, "read " + path_, fmt::format("{} bytes, more than the {} this reader takes", size, limit));
  Record record(static_cast<int>(size));
  if (size == 0) return record;
  ssize_t n = file_io().pread(fd_, record.data(), static_cast<std::size_t>(size), 0);
  if (n < 0) throw IoError(errno, "read " + path_);
  if (n != size) throw IoError(kErrPastEnd, "read " + path_);
  return record;
}

Record RecordFile::read_run(long long first, long long count) const {
  off_t offset = offset_of(first, "read");
  long long available = (length() - offset) / record_length_;
  long long records = std::max(0LL, std::min(count, available));
  Record run(static_cast<int>(records * record_length_));
  if (records == 0) return run;
  if (journal_) {
    // What the file holds of the run, then the records that wait in the journal over it.
    journal_->read(*journaled_, offset, run.data(), run.bytes().size());
    journal_->overlay(*journaled_, first, run);
    return run;
  }
  ssize_t n = file_io().pread(fd_, run.data(), static_cast<std::size_t>(run.length()), offset);
  if (n < 0) throw IoError(errno, "read " + path_, "record " + std::to_string(first));
  if (n != run.length()) throw IoError(kErrPastEnd, "read " + path_, "record " + std::to_string(first));
  return run;
}

void RecordFile::write_run(long long first, const Record& records) {
  off_t offset = offset_of(first, "write");
  if (records.length() % record_length_ != 0)
    throw IoError(kErrBadRecordNumber, "write " + path_, "a run that is not whole records");
  if (records.length() == 0) return;
  if (journal_) {
    for (int r = 0; r * record_length_ < records.length(); ++r) {
      auto begin = records.bytes().begin() + r * record_length_;
      write(first + r, Record({begin, begin + record_length_}));
    }
    return;
  }
  ssize_t n = file_io().pwrite(fd_, records.data(), static_cast<std::size_t>(records.length()), offset);
  if (n != records.length())
    throw IoError(n < 0 ? errno : EIO, "write " + path_, "record " + std::to_string(first));
}

RecordFile open_existing(const std::string& path, int record_length, Access access) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw IoError(ENOENT, "open " + path);
  return RecordFile(path, record_length, access);
}

long long header_count(const RecordFile& file) {
  if (file.length() < file.record_length()) return 0;
  double count = file.read(1).get_counter(0);
  return count > 0 ? static_cast<long long>(count) : 0;
}

void write_header_count(RecordFile& file, long long count) {
  Record header = file.length() >= file.record_length() ? file.read(1) : Record(file.record_length());
  header.put_counter(0, count);
  file.write(1, header);
}

}  // namespace bw
