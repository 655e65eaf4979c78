// Writing the statement output to the printer device or the report file.
#include "statement/statement_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "data/file_io.h"
#include "data/io_error.h"

namespace bw {

StatementOutput::~StatementOutput() {
  if (fd_ >= 0) file_io().close(fd_);
}

void StatementOutput::open(Destination destination, const std::string& report_file,
                           const std::string& printer_device, bool append) {
  close();
  printer_ = destination == Destination::Printer;
  if (destination == Destination::Display) return;
  path_ = printer_ ? printer_device : report_file;
  const int flags = O_WRONLY | O_CREAT | (append && !printer_ ? O_APPEND : O_TRUNC);
  fd_ = errors_.retrying(
      [&] {
        const int fd = file_io().open(path_, flags, 0644);
        if (fd < 0) throw IoError(errno, "open " + path_);
        return fd;
      },
      printer_);
}

void StatementOutput::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (file_io().close(fd) != 0) throw IoError(errno, "close " + path_);
}

void StatementOutput::write(std::string_view bytes) {
  if (fd_ < 0) return;
  // Sequential writes: a printer device cannot seek, and the file grows from its end.
  while (!bytes.empty()) {
    const ssize_t written = errors_.retrying(
        [&] {
          const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
          if (n < 0) throw IoError(errno, "write " + path_);
          return n;
        },
        printer_);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace bw
