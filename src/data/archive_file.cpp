// Archive lines of posted transactions and their descriptions, and appending them.
#include "data/archive_file.h"

#include <algorithm>

#include "data/picture.h"
#include "data/text.h"

namespace bw {

const Layout<ArchiveLine>& ArchiveLine::layout() {
  static const Layout<ArchiveLine> layout{kLength, {BW_TEXT(ArchiveLine, text, 0, kArchiveLineWidth, Enc::T)}};
  return layout;
}

Record archive_record(const std::string& text) {
  Record record(ArchiveLine::kLength);
  record.put_text(0, kArchiveLineWidth, text);
  record.put_text(kArchiveLineWidth, 2, "\r\n");
  return record;
}

namespace {

// A three-character number item such as the transaction code: right-aligned in 3.
std::string number3(const std::string& stored) { return picture_number(parse_number(stored), 3, 0); }

// An archive line put together item by item in one buffer.
class LineBuilder {
 public:
  explicit LineBuilder(std::string first) : line_(std::move(first)) { line_.reserve(kArchiveLineWidth); }
  // Appends `text` as it is.
  LineBuilder& add(std::string_view text) {
    line_.append(text);
    return *this;
  }
  // Appends `text` cut or padded with blanks to `width`.
  LineBuilder& add(std::string_view text, std::size_t width) {
    const std::size_t kept = std::min(text.size(), width);
    line_.append(text.data(), kept).append(width - kept, ' ');
    return *this;
  }
  // The same, each after one space.
  LineBuilder& item(std::string_view text) { return add(" ").add(text); }
  LineBuilder& item(std::string_view text, std::size_t width) { return add(" ").add(text, width); }
  std::string take() { return std::move(line_); }

 private:
  std::string line_;
};

}  // namespace

std::string fee_archive_line(const FeeTransaction& fee, const std::string& update_status, int matter_digits) {
  const double kMaxRate = 999999;  // 9999.99 is the widest rate the picture holds
  return LineBuilder(picture_number(fee.client_no, 12, matter_digits))
      .item(right_aligned(static_cast<long long>(parse_number(fee.tk_no)), 3, '0'))
      .item(fee.tr_date, 6)
      .item(update_status, 6)
      .item(fee.bill_flag, 1)
      .item(fee.fee_mark18, 1)
      .item(number3(fee.tcode))
      .item(fee.entry_kind, 1)
      .item(picture_number(fee.units, 7, 2))
      .item(picture_number(fee.amount, 10, 2))
      .item(fee.tax_code, 1)
      .item(picture_number(std::min(fee.rate, kMaxRate), 7, 2))
      .item(number3(fee.category))
      .item(fee.fee_mark73, 1)
      .take();
}

std::string cost_archive_line(const ExpenseTransaction& tr, const std::string& update_status, int matter_digits) {
  return LineBuilder(picture_number(tr.client_no, 12, matter_digits))
      .add("     ")
      .add(tr.tr_date, 6)
      .item(update_status, 6)
      .item(tr.bill_flag, 1)
      .item(tr.tr_mark15, 1)
      .item(number3(tr.tcode))
      .item(tr.tr_type, 1)
      .add("         ")
      .add(picture_number(tr.amount, 10, 2))
      .item(tr.tax_code, 1)
      .item(tr.alloc_ref, 4)
      .item(tr.credit_kind, 1)
      .add("      ")
      .add(tr.tr_mark56, 1)
      .take();
}

std::string description_archive_line(const std::string& text) {
  return "D" + std::string(7, ' ') + fit_left(text, 50) + std::string(17, ' ');
}

ArchiveAppender::ArchiveAppender(RecordFile& file)
    : lines_(file, HeaderAppender::Mode::Run, HeaderRenewal::WhenCountZero, archive_record("")) {
  lines_.start();
}

void ArchiveAppender::append(const std::string& text) { lines_.append(archive_record(text)); }

void ArchiveAppender::finish() { lines_.finish(); }

}  // namespace bw
