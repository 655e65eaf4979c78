// Where printed output goes: a file or device written as it comes, or a print job that the
// spooler takes whole when the channel closes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/output_file.h"

namespace bw {

class OutputChannel {
 public:
  OutputChannel() = default;
  // A file at `path` (the report file), opened as OutputFile opens it.
  static OutputChannel to_file(const std::string& path, OutputFile::Mode mode);
  // The printer device of the settings: "lp:QUEUE" (or "lp:") gathers a job for the print
  // spooler; anything else is opened as a device or file with `mode`.
  static OutputChannel to_printer(const std::string& device, OutputFile::Mode mode);

  bool is_open() const { return file_.is_open() || queue_.has_value(); }

  // As OutputFile::write_some; a print job takes everything at once.
  std::size_t write_some(std::string_view bytes);
  // Closes the file, or hands the job to the spooler (an empty one is dropped). A job the queue refuses raises
  // IoError(EBUSY) and stays, so that close() can be called again to retry it.
  void close();

 private:
  OutputFile file_;
  std::optional<std::string> queue_;
  std::string job_;
};

}  // namespace bw
