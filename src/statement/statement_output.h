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

  // Opens the destination's channel: the report file (for appending when `append`), the
  // printer device, or for the display nothing. A file that cannot be opened raises IoError.
  void open(Destination destination, const std::string& report_file, const std::string& printer_device,
            bool append);
  void close();
  bool is_open() const { return file_.is_open(); }

  // Bytes to the channel as they are (nothing when no channel is open); a printer that
  // is not ready is retried through the error handler.
  void write(std::string_view bytes);

 private:
  ErrorHandler& errors_;
  OutputFile file_;
  bool printer_ = false;
};

}  // namespace bw
