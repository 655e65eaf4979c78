// Writing the statement output to the printer device or the report file.
#include "statement/statement_output.h"

namespace bw {

ReportFiles report_files(const std::string& report_file) {
  constexpr std::string_view kPdf = ".PDF";
  if (!report_file.ends_with(kPdf) || report_file.size() == kPdf.size() ||
      report_file[report_file.size() - kPdf.size() - 1] == '/')
    return {report_file, std::nullopt};
  return {report_file.substr(0, report_file.size() - kPdf.size()) + ".TXT", report_file};
}

void StatementOutput::open(Destination destination, const std::string& report_file,
                           const std::string& printer_device, bool append) {
  close();
  printer_ = destination == Destination::Printer;
  if (destination == Destination::Display) return;
  const auto mode = append ? OutputFile::Mode::Append : OutputFile::Mode::Replace;
  if (printer_) {
    channel_ = errors_.open_printer(printer_device, mode);
    return;
  }
  ReportFiles files = report_files(report_file);
  channel_ = errors_.retrying([&] { return OutputChannel::to_file(files.text, mode); }, false);
  report_ = std::move(files);
}

void StatementOutput::close() {
  flush();
  errors_.close(channel_, printer_);
  if (report_ && report_->pdf) {
    const ReportFiles& files = *report_;
    errors_.retrying([&] { write_report_pdf(files.text, *files.pdf, pdf_style_); }, false);
  }
  report_.reset();
}

void StatementOutput::flush() {
  errors_.write_all(channel_, std::string_view(waiting_.data(), used_), printer_);
  used_ = 0;
}

void StatementOutput::make_room(std::size_t bytes) {
  flush();
  if (bytes > waiting_.size()) waiting_.resize(bytes);
}

}  // namespace bw
