// The one seam through which every file operation passes: records, the report and printer
// output, settings files and the lock files.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace bw {

// POSIX-shaped: failures return -1 and leave the reason in errno.
class FileIo {
 public:
  virtual ~FileIo() = default;
  virtual int open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
  // One write at `offset` of `count` pieces that lie apart in memory, one after the other.
  virtual ssize_t pwritev(int fd, const iovec* pieces, int count, off_t offset) = 0;
  virtual off_t size(int fd) = 0;
  virtual int close(int fd) = 0;
  // A sequential write at the file's position (the report file, the printer device): the
  // bytes taken, which may be fewer than `count`.
  virtual ssize_t write(int fd, const void* buffer, std::size_t count) = 0;
  // Waits for and takes a record lock of `type` (F_WRLCK) on the whole file, or releases it
  // (F_UNLCK).
  virtual int lock(int fd, short type) = 0;
  // Waits until the file's data is on the disk (fdatasync).
  virtual int sync(int fd) = 0;
  // Cuts the file (or extends it with zeros) to `length` bytes.
  virtual int truncate(int fd, off_t length) = 0;
};

class PosixFileIo : public FileIo {
 public:
  int open(const std::string& path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwritev(int fd, const iovec* pieces, int count, off_t offset) override;
  off_t size(int fd) override;
  int close(int fd) override;
  ssize_t write(int fd, const void* buffer, std::size_t count) override;
  int lock(int fd, short type) override;
  int sync(int fd) override;
  int truncate(int fd, off_t length) override;
};

// The seam in force; the POSIX one unless a test installed another.
FileIo& file_io();

// Installs `io` for the life of the guard, then puts back what was there.
class ScopedFileIo {
 public:
  explicit ScopedFileIo(FileIo& io);
  ~ScopedFileIo();
  ScopedFileIo(const ScopedFileIo&) = delete;
  ScopedFileIo& operator=(const ScopedFileIo&) = delete;

 private:
  FileIo* previous_;
};

// Passes everything to the POSIX seam but fails the N-th operation of a chosen kind
// (counted from 1 after arming) with a chosen errno, once.
class FaultInjectingFileIo : public FileIo {
 public:
  // Write is a record write at an offset, SequentialWrite a write of the output files.
  enum class Op { Open, Read, Write, Size, Close, SequentialWrite, Lock, Sync, Truncate };

  void fail_nth(Op op, int n, int error);
  void disarm() { armed_ = false; }
  int count(Op op) const { return counts_[static_cast<int>(op)]; }

  int open(const std::string& path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  ssize_t pwritev(int fd, const iovec* pieces, int count, off_t offset) override;
  off_t size(int fd) override;
  int close(int fd) override;
  ssize_t write(int fd, const void* buffer, std::size_t count) override;
  int lock(int fd, short type) override;
  int sync(int fd) override;
  int truncate(int fd, off_t length) override;

 private:
  bool should_fail(Op op);

  PosixFileIo real_;
  // Counted and fired safely when a second thread writes (a report written behind the run).
  std::atomic<int> counts_[9] = {};
  std::atomic<bool> armed_ = false;
  Op op_ = Op::Open;
  int target_ = 0;
  int error_ = 0;
};

}  // namespace bw
