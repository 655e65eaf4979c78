// A file seam that kills its own process in the middle of a run, at a chosen record write.
#pragma once

#include <signal.h>
#include <unistd.h>

#include "data/file_io.h"

namespace bw::test {

// Passes everything to the file system, but kills its own process at the n-th record
// write (before it happens); with n = 0 it only counts them.
class KillAtWrite : public PosixFileIo {
 public:
  explicit KillAtWrite(int n) : n_(n) {}
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (++seen_ == n_) ::kill(::getpid(), SIGKILL);
    return PosixFileIo::pwrite(fd, buffer, count, offset);
  }
  ssize_t pwritev(int fd, const iovec* pieces, int count, off_t offset) override {
    if (++seen_ == n_) ::kill(::getpid(), SIGKILL);
    return PosixFileIo::pwritev(fd, pieces, count, offset);
  }
  int seen() const { return seen_; }

 private:
  int n_, seen_ = 0;
};

}  // namespace bw::test
