// Writing the statement output to the printer device or the report file.
#include "statement/statement_output.h"

namespace bw {

void StatementOutput::open(Destination destination, const std::string& report_file,
                           const std::string& printer_device, bool append) {
  close();
  printer_ = destination == Destination::Printer;
  if (destination == Destination::Display) return;
  const std::string path = printer_ ? printer_device : report_file;
  const auto mode = append ? OutputFile::Mode::Append : OutputFile::Mode::Replace;
  file_ = errors_.retrying([&] { return OutputFile(path, mode); }, printer_);
}

void StatementOutput::close() {
  flush();
  file_.close();
}

void StatementOutput::write(std::string_view bytes) {
  if (!file_.is_open()) return;
  waiting_.append(bytes);
  if (waiting_.size() >= kGathered) flush();
}

void StatementOutput::flush() {
  errors_.write_all(file_, waiting_, printer_);
  waiting_.clear();
}

}  // namespace bw
