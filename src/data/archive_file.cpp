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

// Items each preceded by one space.
std::string spaced(std::initializer_list<std::string> items) {
  std::string out;
  for (const auto& item : items) out += " " + item;
  return out;
}

}  // namespace

std::string fee_archive_line(const FeeTransaction& fee, const std::string& update_status, int matter_digits) {
  const double kMaxRate = 999999;  // 9999.99 is the widest rate the picture holds
  return picture_number(fee.client_no, 12, matter_digits) +
         spaced({right_aligned(static_cast<long long>(parse_number(fee.tk_no)), 3, '0'), fit_left(fee.tr_date, 6),
                 fit_left(update_status, 6), fit_left(fee.bill_flag, 1), fit_left(fee.fee_mark18, 1),
                 number3(fee.tcode), fit_left(fee.entry_kind, 1), picture_number(fee.units, 7, 2),
                 picture_number(fee.amount, 10, 2), fit_left(fee.tax_code, 1),
                 picture_number(std::min(fee.rate, kMaxRate), 7, 2), number3(fee.category),
                 fit_left(fee.fee_mark73, 1)});
}

std::string cost_archive_line(const ExpenseTransaction& tr, const std::string& update_status, int matter_digits) {
  return picture_number(tr.client_no, 12, matter_digits) + "     " + fit_left(tr.tr_date, 6) +
         spaced({fit_left(update_status, 6), fit_left(tr.bill_flag, 1), fit_left(tr.tr_mark15, 1), number3(tr.tcode),
                 fit_left(tr.tr_type, 1)}) +
         "         " + picture_number(tr.amount, 10, 2) +
         spaced({fit_left(tr.tax_code, 1), fit_left(tr.alloc_ref, 4), fit_left(tr.credit_kind, 1)}) + "      " +
         fit_left(tr.tr_mark56, 1);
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
