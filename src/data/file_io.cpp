// The POSIX file seam, its test double that injects faults, and the switch between them.
#include "data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bw {

// Carries file calls through the FileIo interface, whose current implementation file_io() returns:
// the POSIX one unless a ScopedFileIo has put another in its place. Apart from size and close, the
// POSIX methods repeat a call that a signal interrupted, and the positioned reads and writes also
// go on after a partial transfer. The fault-injecting implementation counts calls by kind, makes
// one chosen call fail with a chosen errno, and passes the others to the real one. O_CLOEXEC here
// keeps descriptors from leaking into programs started by exec.
int PosixFileIo::open(const std::string& path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// A result below `count` means the end of the file was reached: asking for 100 bytes when 60
// remain returns 60. An error returns -1 even if earlier rounds had read something.
ssize_t PosixFileIo::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, count - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Returns either `count` or -1, so callers need not handle a short write. After -1, part of the
// data may already be in the file.
ssize_t PosixFileIo::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pwrite(fd, static_cast<const char*>(buffer) + done, count - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

ssize_t PosixFileIo::pwritev(int fd, const iovec* pieces, int count, off_t offset) {
  ssize_t n;
  do n = ::pwritev(fd, pieces, count, offset);
  while (n < 0 && errno == EINTR);
  if (n < 0) return -1;
  // A write cut short goes on from where it stopped, a piece at a time.
  auto done = static_cast<std::size_t>(n);
  std::size_t before = 0;  // the bytes of the pieces before this one
  for (int i = 0; i < count; before += pieces[i].iov_len, ++i) {
    if (done >= before + pieces[i].iov_len) continue;
    // With pieces of 10, 20 and 30 bytes and a first write of 15, piece 0 is skipped, piece 1
    // resumes at its byte 5 and brings `done` to 30, and piece 2 is written whole from there.
    const std::size_t from = done - before;
    if (PosixFileIo::pwrite(fd, static_cast<const char*>(pieces[i].iov_base) + from, pieces[i].iov_len - from,
                            offset + static_cast<off_t>(done)) < 0)
      return -1;
    done = before + pieces[i].iov_len;
  }
  return static_cast<ssize_t>(done);
}

off_t PosixFileIo::size(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit a
// file that another thread has just opened under the same number.
int PosixFileIo::close(int fd) { return ::close(fd); }

// fdatasync flushes the data and the metadata needed to read it back, such as a changed size, but
// may leave out timestamps.
int PosixFileIo::sync(int fd) {
  int result;
  do result = ::fdatasync(fd);
  while (result != 0 && errno == EINTR);
  return result;
}

int PosixFileIo::truncate(int fd, off_t length) {
  int result;
  do result = ::ftruncate(fd, length);
  while (result != 0 && errno == EINTR);
  return result;
}

// Writes at the descriptor's current position and, unlike pwrite, may return a short count that
// the caller has to continue from.
ssize_t PosixFileIo::write(int fd, const void* buffer, std::size_t count) {
  ssize_t n;
  do n = ::write(fd, buffer, count);
  while (n < 0 && errno == EINTR);
  return n;
}

// Waits until the lock is granted. These locks belong to the process, so closing any descriptor of
// the same file drops them.
int PosixFileIo::lock(int fd, short type) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;  // the whole file
  int result;
  do result = ::fcntl(fd, F_SETLKW, &request);
  while (result == -1 && errno == EINTR);
  return result;
}

namespace {
PosixFileIo posix_io;
// One pointer serves all threads and is not atomic, so switch it only while no other thread is
// using file_io().
FileIo* current_io = &posix_io;
}  // namespace

FileIo& file_io() { return *current_io; }

// Saving the previous pointer lets scopes nest, provided they end in reverse order. `io` must
// outlive the scope.
ScopedFileIo::ScopedFileIo(FileIo& io) : previous_(current_io) { current_io = &io; }
ScopedFileIo::~ScopedFileIo() { current_io = previous_; }

// `n` counts from now on: after 3 reads, n = 2 sets the target to 5, so the second read from here
// fails. A new call replaces a fault still waiting.
void FaultInjectingFileIo::fail_nth(Op op, int n, int error) {
  armed_ = true;
  op_ = op;
  target_ = count(op) + n;
  error_ = error;
}

bool FaultInjectingFileIo::should_fail(Op op) {
  int seen = ++counts_[static_cast<int>(op)];
  // The exchange comes last, so calls that do not match leave the fault armed. It also makes the
  // fault strike only once.
  if (op != op_ || seen != target_ || !armed_.exchange(false)) return false;
  errno = error_;
  return true;
}

int FaultInjectingFileIo::open(const std::string& path, int flags, mode_t mode) {
  return should_fail(Op::Open) ? -1 : real_.open(path, flags, mode);
}
ssize_t FaultInjectingFileIo::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  return should_fail(Op::Read) ? -1 : real_.pread(fd, buffer, count, offset);
}
ssize_t FaultInjectingFileIo::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  return should_fail(Op::Write) ? -1 : real_.pwrite(fd, buffer, count, offset);
}
ssize_t FaultInjectingFileIo::pwritev(int fd, const iovec* pieces, int count, off_t offset) {
  // Shares the Write count with pwrite. Pieces resumed inside the real pwritev are not counted,
  // since they do not pass through this class.
  return should_fail(Op::Write) ? -1 : real_.pwritev(fd, pieces, count, offset);
}
off_t FaultInjectingFileIo::size(int fd) {
  return should_fail(Op::Size) ? -1 : real_.size(fd);
}
int FaultInjectingFileIo::sync(int fd) { return should_fail(Op::Sync) ? -1 : real_.sync(fd); }
int FaultInjectingFileIo::truncate(int fd, off_t length) {
  return should_fail(Op::Truncate) ? -1 : real_.truncate(fd, length);
}
ssize_t FaultInjectingFileIo::write(int fd, const void* buffer, std::size_t count) {
  return should_fail(Op::SequentialWrite) ? -1 : real_.write(fd, buffer, count);
}
int FaultInjectingFileIo::lock(int fd, short type) { return should_fail(Op::Lock) ? -1 : real_.lock(fd, type); }
int FaultInjectingFileIo::close(int fd) {
  // The descriptor is released even when the close is made to fail, as a real close does.
  bool fail = should_fail(Op::Close);
  int result = real_.close(fd);
  // Set again because the real close may have changed errno since should_fail set it.
  if (fail) errno = error_;
  return fail ? -1 : result;
}

}  // namespace bw
