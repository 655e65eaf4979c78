// Writing the statement output to the printer device or the report file.
#include "statement/statement_output.h"

#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace bw {

// One write at a time, in the order handed over: the caller waits for each before it
// hands over the next, so the channel is only ever used by one thread at once.
class WriteBehind {
 public:
  explicit WriteBehind(OutputChannel& channel) : channel_(channel), thread_([this] { serve(); }) {}
  ~WriteBehind() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts writing `bytes`, which stay untouched until wait() returns.
  void start(std::string_view bytes) {
    {
      std::lock_guard lock(mutex_);
      bytes_ = bytes;
      error_ = nullptr;
      busy_ = true;
    }
    changed_.notify_all();
  }
  // Waits for the write under way. What it did not take (from where it failed), and the error.
  struct Outcome {
    std::string_view unwritten;
    std::exception_ptr error;
  };
  Outcome wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    return {error_ ? bytes_ : std::string_view(), std::exchange(error_, nullptr)};
  }

 private:
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stopping_; });
      if (!busy_) return;
      std::string_view bytes = bytes_;
      lock.unlock();
      std::exception_ptr error;
      try {
        while (!bytes.empty()) bytes.remove_prefix(channel_.write_some(bytes));
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      bytes_ = bytes;
      error_ = error;
      busy_ = false;
      changed_.notify_all();
    }
  }

  OutputChannel& channel_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string_view bytes_;
  std::exception_ptr error_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is set up
};

namespace {
// The first `count` bytes at `bytes` made blanks, in runs of 64 (a few stores each).
void blank(char* bytes, std::size_t count) {
  constexpr std::size_t kRun = 64;
  std::size_t i = 0;
  for (; i + kRun <= count; i += kRun) std::memset(bytes + i, ' ', kRun);
  std::memset(bytes + i, ' ', count - i);
}
}  // namespace

StatementOutput::StatementOutput(ErrorHandler& errors) : errors_(errors) {}

StatementOutput::~StatementOutput() {
  // Given up on an error: the kept bytes follow what the write behind took, unless that failed.
  if (kept_ == 0 || !channel_.is_open()) return;
  try {
    if (behind_ && behind_->wait().error) return;
    std::string_view kept(waiting_.data(), kept_);
    while (!kept.empty()) kept.remove_prefix(channel_.write_some(kept));
  } catch (...) {
    // The run already ends on an error, which is the one reported.
  }
}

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
  behind_.reset();
  errors_.close(channel_, printer_);
  if (report_ && report_->pdf) {
    const ReportFiles& files = *report_;
    errors_.retrying([&] { write_report_pdf(files.text, *files.pdf, pdf_style_); }, false);
  }
  report_.reset();
}

void StatementOutput::flush() {
  forget_kept();
  finish_write_behind();
  errors_.write_all(channel_, std::string_view(waiting_.data(), used_), printer_);
  blank(waiting_.data(), used_);
  used_ = 0;
  ++buffers_sent_;
}

void StatementOutput::make_room(std::size_t bytes) {
  if (printer_ || !channel_.is_open()) {
    flush();
  } else {
    forget_kept();
    finish_write_behind();
    if (!behind_) behind_ = std::make_unique<WriteBehind>(channel_);
    sending_.swap(waiting_);
    behind_->start(std::string_view(sending_.data(), used_));
    // The buffer taken back has gone out whole: what it held becomes blanks again.
    blank(waiting_.data(), std::exchange(sending_used_, used_));
    used_ = 0;
    ++buffers_sent_;
    if (waiting_.size() < kGathered) waiting_.resize(kGathered, ' ');
  }
  if (bytes > waiting_.size()) waiting_.resize(bytes, ' ');
}

void StatementOutput::finish_write_behind() {
  if (!behind_) return;
  const WriteBehind::Outcome outcome = behind_->wait();
  if (!outcome.error) return;
  std::string_view rest = outcome.unwritten;
  bool reported = false;
  rest.remove_prefix(errors_.retrying(
      [&] {
        if (!std::exchange(reported, true)) std::rethrow_exception(outcome.error);
        return channel_.write_some(rest);
      },
      printer_));
  errors_.write_all(channel_, rest, printer_);
}

}  // namespace bw
