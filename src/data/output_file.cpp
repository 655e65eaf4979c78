// Sequential output files over the file seam.
#include "data/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <cerrno>
#include <utility>

#include "data/file_io.h"
#include "data/io_error.h"

namespace bw {

// Owns at most one descriptor, `fd_` being -1 when there is none: opening sets it, a move hands it
// over, and close() or the destructor gives it up. write_file runs open, write and close in that
// order, and replace_file adds a rename.
OutputFile::OutputFile(std::string path, Mode mode) : path_(std::move(path)) {
  const int flags = O_WRONLY | O_CREAT | (mode == Mode::Append ? O_APPEND : O_TRUNC);
  fd_ = file_io().open(path_, flags, 0644);
  if (fd_ < 0) throw IoError(errno, "open " + path_);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) file_io().close(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) file_io().close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::size_t OutputFile::write_some(std::string_view bytes) {
  if (fd_ < 0) throw IoError(EBADF, "write " + path_);
  const ssize_t n = file_io().write(fd_, bytes.data(), bytes.size());
  if (n < 0) throw IoError(errno, "write " + path_);
  // A write of 0 bytes sets no errno, so one is chosen here; without the throw, write() would loop
  // forever on a full device.
  if (n == 0 && !bytes.empty()) throw IoError(ENOSPC, "write " + path_);
  return static_cast<std::size_t>(n);
}

void OutputFile::write(std::string_view bytes) {
  while (!bytes.empty()) bytes.remove_prefix(write_some(bytes));
}

void OutputFile::close() {
  if (fd_ < 0) return;
  // `fd_` becomes -1 before the result is known, so after a failed close the destructor does not
  // close the same number again.
  if (file_io().close(std::exchange(fd_, -1)) != 0) throw IoError(errno, "close " + path_);
}

std::string read_file(const std::string& path) {
  const int fd = file_io().open(path, O_RDONLY, 0);
  if (fd < 0) throw IoError(errno, "open " + path);
  const off_t size = file_io().size(fd);
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const ssize_t n = size < 0 ? -1 : file_io().pread(fd, bytes.data(), bytes.size(), 0);
  // Kept because the close below may overwrite errno.
  const int error = errno;
  file_io().close(fd);
  if (n < 0) throw IoError(error, "read " + path);
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

void write_file(const std::string& path, std::string_view bytes) {
  OutputFile file(path, OutputFile::Mode::Replace);
  file.write(bytes);
  // Closed explicitly, since the destructor ignores a failing close.
  file.close();
}

void replace_file(const std::string& path, std::string_view bytes) {
  const std::string fresh = path + ".new";
  try {
    write_file(fresh, bytes);
    // Reached only once the new bytes are written and closed; until then `path` keeps its old
    // content.
    if (::rename(fresh.c_str(), path.c_str()) != 0) throw IoError(errno, "replace " + path);
  } catch (...) {
    ::unlink(fresh.c_str());
    throw;
  }
}

}  // namespace bw
