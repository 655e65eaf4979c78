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

// An archive record put together item by item in place: the line's characters from the
// left, blanks up to its 75th, then CR LF (one record, no string for the line or its
// figures). Every line of a thread is made in the same record, which holds it until the
// next: a run writes each line away before it makes another.
class LineBuilder {
 public:
  static constexpr int kClientNumberWidth = 12;
  LineBuilder() : record_(reused_line()) {
    std::fill_n(record_.data(), kArchiveLineWidth, ' ');
    record_.data()[kArchiveLineWidth] = '\r';
    record_.data()[kArchiveLineWidth + 1] = '\n';
  }
  // Appends `text` as it is.
  LineBuilder& add(std::string_view text) { return add(text, text.size()); }
  // Appends `text` cut or padded with blanks to `width`.
  LineBuilder& add(std::string_view text, std::size_t width) {
    std::copy_n(text.data(), std::min({text.size(), width, room()}), line() + used_);
    return skip(width);
  }
  // A stored value in the archive picture w.d.
  LineBuilder& number(double stored, int width, int decimals) {
    char figure[64];
    const std::size_t w = std::min<std::size_t>(static_cast<std::size_t>(std::max(width, 0)), sizeof figure);
    picture_number_into(figure, stored, static_cast<int>(w), decimals);
    return add(std::string_view(figure, w));
  }
  // The client number that opens the line, in the picture 12.d. The lines of one client's
  // transactions follow each other, so it is formatted again only when it changes.
  LineBuilder& client_number(double client_no, int matter_digits) {
    thread_local bool formatted = false;
    thread_local double last_no = 0;
    thread_local int last_digits = 0;
    thread_local char figure[kClientNumberWidth];
    if (!formatted || client_no != last_no || matter_digits != last_digits) {
      picture_number_into(figure, client_no, kClientNumberWidth, matter_digits);
      formatted = true;
      last_no = client_no;
      last_digits = matter_digits;
    }
    return add(std::string_view(figure, kClientNumberWidth));
  }
  // A three-character number item such as the transaction code: right-aligned in 3.
  LineBuilder& number3(double stored) { return number(stored, 3, 0); }
  // The same, each after one space.
  LineBuilder& item(std::string_view text) { return skip(1).add(text); }
  LineBuilder& item(std::string_view text, std::size_t width) { return skip(1).add(text, width); }
  LineBuilder& item_number(double stored, int width, int decimals) { return skip(1).number(stored, width, decimals); }
  LineBuilder& item_number3(double stored) { return skip(1).number3(stored); }
  const Record& record() const { return record_; }

 private:
  char* line() { return reinterpret_cast<char*>(record_.data()); }
  std::size_t room() const { return kArchiveLineWidth - used_; }
  // Blanks are already there; a line too long for the record is cut at its 75th character.
  LineBuilder& skip(std::size_t width) {
    used_ += std::min(width, room());
    return *this;
  }
  static Record& reused_line() {
    thread_local Record line(ArchiveLine::kLength);
    return line;
  }
  Record& record_;
  std::size_t used_ = 0;
};

std::string line_text(const Record& record) { return record.get_text(0, kArchiveLineWidth); }

}  // namespace

FeeItems FeeItems::of(const FeeTransaction& fee) {
  const FeeNumbers numbers(fee);
  return {fee.client_no, fee.units, fee.amount, fee.rate, numbers.tk_no, numbers.tcode, numbers.category,
          fee.tr_date, fee.bill_flag, fee.fee_mark18, fee.entry_kind, fee.tax_code, fee.fee_mark73};
}

FeeItems FeeItems::in_place(const Record& stored) {
  namespace ff = fee_field;
  const FeeView fee(stored);
  return {stored.get_double(ff::client_no),
          fee.units(),
          fee.amount(),
          stored.get_double(ff::rate),
          parse_number(fee.tk_no()),
          parse_number(fee.tcode()),
          parse_number(fee.category()),
          fee.tr_date(),
          fee.bill_flag(),
          stored.text_view(ff::fee_mark18, 1),
          fee.entry_kind(),
          fee.tax_code(),
          stored.text_view(ff::fee_mark73, 1)};
}

const Record& fee_archive_record(const FeeItems& fee, const std::string& update_status, int matter_digits) {
  const double kMaxRate = 999999;  // 9999.99 is the widest rate the picture holds
  return LineBuilder()
      .client_number(fee.client_no, matter_digits)
      .item(right_aligned(static_cast<long long>(fee.tk_no), 3, '0'))
      .item(fee.tr_date, 6)
      .item(update_status, 6)
      .item(fee.bill_flag, 1)
      .item(fee.fee_mark18, 1)
      .item_number3(fee.tcode)
      .item(fee.entry_kind, 1)
      .item_number(fee.units, 7, 2)
      .item_number(fee.amount, 10, 2)
      .item(fee.tax_code, 1)
      .item_number(std::min(fee.rate, kMaxRate), 7, 2)
      .item_number3(fee.category)
      .item(fee.fee_mark73, 1)
      .record();
}

std::string fee_archive_line(const FeeTransaction& fee, const std::string& update_status, int matter_digits) {
  return line_text(fee_archive_record(FeeItems::of(fee), update_status, matter_digits));
}

CostItems CostItems::of(const ExpenseTransaction& tr) {
  return {tr.client_no,  tr.amount,   tr.cost,      tr.desc_first, parse_number(tr.tcode),
          tr.tr_date,    tr.bill_flag, tr.tr_mark15, tr.tr_type,    tr.tr_status,
          tr.tax_code,   tr.alloc_ref, tr.credit_kind, tr.tr_mark56};
}

CostItems CostItems::in_place(const Record& stored) {
  namespace cf = cost_field;
  const CostView tr(stored);
  return {tr.client_no(),  tr.amount(),    stored.get_double(cf::cost),        tr.desc_first(),
          parse_number(tr.tcode()), tr.tr_date(), tr.bill_flag(), stored.text_view(cf::tr_mark15, 1),
          tr.tr_type(),    tr.tr_status(), tr.tax_code(),  tr.alloc_ref(),
          tr.credit_kind(), stored.text_view(cf::tr_mark56, 1)};
}

const Record& cost_archive_record(const CostItems& tr, const std::string& update_status, int matter_digits) {
  return LineBuilder()
      .client_number(tr.client_no, matter_digits)
      .add("     ")
      .add(tr.tr_date, 6)
      .item(update_status, 6)
      .item(tr.bill_flag, 1)
      .item(tr.tr_mark15, 1)
      .item_number3(tr.tcode)
      .item(tr.tr_type, 1)
      .add("         ")
      .number(tr.amount, 10, 2)
      .item(tr.tax_code, 1)
      .item(tr.alloc_ref, 4)
      .item(tr.credit_kind, 1)
      .add("      ")
      .add(tr.tr_mark56, 1)
      .record();
}

std::string cost_archive_line(const ExpenseTransaction& tr, const std::string& update_status, int matter_digits) {
  return line_text(cost_archive_record(CostItems::of(tr), update_status, matter_digits));
}

std::string description_archive_line(const std::string& text) {
  return "D" + std::string(7, ' ') + fit_left(text, 50) + std::string(17, ' ');
}

ArchiveAppender::ArchiveAppender(RecordFile& file)
    : lines_(file, HeaderAppender::Mode::Run, HeaderRenewal::WhenCountZero, archive_record("")) {
  lines_.start();
}

void ArchiveAppender::append(const std::string& text) { lines_.append(archive_record(text)); }

void ArchiveAppender::append(const Record& record) { lines_.append(record); }

void ArchiveAppender::finish() { lines_.finish(); }

}  // namespace bw
