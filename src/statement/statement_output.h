// The statement output channel: the printer device or the report file of a run.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/output_channel.h"
#include "shared/error_handler.h"
#include "shared/report_pdf.h"
#include "statement/statement_run.h"

namespace bw {

// The files a typed report file name stands for: the text report, and when the name ends
// in ".PDF" the PDF of it, the text then going to the same name ending in ".TXT".
struct ReportFiles {
  std::string text;
  std::optional<std::string> pdf;
};
ReportFiles report_files(const std::string& report_file);

// Writes of a report file that go out on a thread of their own while the run goes on.
class WriteBehind;

class StatementOutput {
 public:
  explicit StatementOutput(ErrorHandler& errors);
  ~StatementOutput();
  StatementOutput(const StatementOutput&) = delete;
  StatementOutput& operator=(const StatementOutput&) = delete;

  // How a report file named "....PDF" is rendered (page size, title, the codes left out).
  void set_pdf_style(PdfStyle style) { pdf_style_ = std::move(style); }

  // Opens the destination's channel: the report file or the printer device (for appending
  // when `append`, so that a printer written to a file keeps the run's earlier pages), the
  // print queue, or for the display nothing. A file that cannot be opened raises IoError.
  void open(Destination destination, const std::string& report_file, const std::string& printer_device,
            bool append);
  // Writes what is waiting, then closes the channel: a print queue gets the run's output
  // as one job, and a report file named "....PDF" is rendered as the PDF, the whole text
  // report written so far. A queue that refuses the job is retried through the error
  // handler.
  void close();
  bool is_open() const { return channel_.is_open(); }

  // Bytes to the channel as they are (nothing when no channel is open). They are gathered
  // and go out once a few hundred kilobytes wait, and at flush() and close(), so that a run
  // makes few writes; the caller flushes before the operator is asked to handle the paper.
  // A report file takes the gathered bytes on a thread of its own while the next ones are
  // gathered; an error it meets is handled at the next write, as a write made then would.
  void write(std::string_view bytes) { write_after_blanks(0, bytes); }
  // `count` blanks and then `bytes`, the same way.
  void write_after_blanks(int count, std::string_view bytes) {
    if (!channel_.is_open()) return;
    const std::size_t blanks = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t room = blanks + bytes.size();
    if (used_ + room > waiting_.size()) make_room(room);
    // The room past the waiting bytes holds blanks, so the blanks in front are there already.
    copy_piece(waiting_.data() + used_ + blanks, bytes);
    used_ += room;
  }
  // A place in the bytes written, for taking back what was written after it.
  struct Mark {
    std::size_t buffers = 0;
    std::size_t used = 0;
  };
  Mark mark() const { return {buffers_sent_, used_}; }
  // The bytes written since `mark` while they all still wait to go out, else nothing.
  std::optional<std::string_view> waiting_since(Mark mark) const {
    if (mark.buffers != buffers_sent_) return std::nullopt;
    return std::string_view(waiting_.data() + mark.used, used_ - mark.used);
  }
  // Everything waiting goes out now; a printer that is not ready (or a full disk) is
  // retried through the error handler from the first byte it did not take.
  void flush();
  // The bytes written so far reach the channel even if the run then ends on an error: they
  // go out with the rest, or as the output is given up (when what went before them did).
  void keep() { kept_ = used_; }

 private:
  static constexpr std::size_t kGathered = 256 * 1024;
  // `bytes` to `to`. Most pieces are a few characters: up to 16 are copied in two
  // overlapping moves instead of a call.
  [[gnu::always_inline]] static void copy_piece(char* to, std::string_view bytes) {
    const char* from = bytes.data();
    const std::size_t n = bytes.size();
    if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  // Sends what waits (behind, to a report file), and grows the room for a piece larger than it.
  void make_room(std::size_t bytes);
  // Waits for the write behind; what it did not take goes out here, its error asked about first.
  void finish_write_behind();
  // As the waiting bytes start to go out: should that stop on an error, what is kept must
  // not follow (after a gap, or a second time).
  void forget_kept() { kept_ = 0; }

  ErrorHandler& errors_;
  OutputChannel channel_;
  // Its first used_ bytes wait; the rest are blanks.
  std::string waiting_ = std::string(kGathered, ' ');
  std::size_t used_ = 0;
  std::size_t kept_ = 0;                 // of the waiting bytes, the first that keep() kept
  std::size_t buffers_sent_ = 0;         // how often the waiting bytes went out
  std::string sending_;                  // the bytes the write behind is taking
  std::size_t sending_used_ = 0;         // how many of them
  std::unique_ptr<WriteBehind> behind_;  // made at a report file's first full buffer
  bool printer_ = false;
  PdfStyle pdf_style_;
  std::optional<ReportFiles> report_;  // the report file while it is open
};

}  // namespace bw
