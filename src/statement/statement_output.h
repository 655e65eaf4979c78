// The statement output channel: the printer device or the report file of a run.
#pragma once

#include <string>
#include <string_view>

#include "data/output_file.h"
#include "shared/error_handler.h"
#include "statement/statement_run.h"

namespace bw {

class StatementOutput {
 public:
  explicit StatementOutput(ErrorHandler& errors) : errors_(errors) {}
  StatementOutput(const StatementOutput&) = delete;
  StatementOutput& operator=(const StatementOutput&) = delete;

  // Opens the destination's channel: the report file or the printer device (for appending
  // when `append`, so that a printer written to a file keeps the run's earlier pages), or
  // for the display nothing. A file that cannot be opened raises IoError.
  void open(Destination destination, const std::string& report_file, const std::string& printer_device,
            bool append);
  // Writes what is waiting, then closes the channel.
  void close();
  bool is_open() const { return file_.is_open(); }

  // Bytes to the channel as they are (nothing when no channel is open). They are gathered
  // and go out once a few kilobytes wait, and at flush() and close(), so that a run makes
  // few writes; the caller flushes before the operator is asked to handle the paper.
  void write(std::string_view bytes);
  // Everything waiting goes out now; a printer that is not ready (or a full disk) is
  // retried through the error handler from the first byte it did not take.
  void flush();

 private:
  static constexpr std::size_t kGathered = 16 * 1024;

  ErrorHandler& errors_;
  OutputFile file_;
  std::string waiting_;
  bool printer_ = false;
};

}  // namespace bw
