// Archive lines of posted transactions and their descriptions, and appending them.
#include "data/archive_file.h"

#include <algorithm>

#include "data/picture.h"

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

std::string archive_client_number(double client_no, int matter_digits) {
  return picture_number(client_no, 12, matter_digits);
}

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
  return archive_client_number(fee.client_no, matter_digits) +
         spaced({right_aligned(static_cast<long long>(parse_number(fee.tk_no)), 3, '0'), fit_text(fee.tr_date, 6),
                 fit_text(update_status, 6), fit_text(fee.bill_flag, 1), fit_text(fee.fee_mark18, 1),
                 number3(fee.tcode), fit_text(fee.entry_kind, 1), picture_number(fee.units, 7, 2),
                 picture_number(fee.amount, 10, 2), fit_text(fee.tax_code, 1),
                 picture_number(std::min(fee.rate, kMaxRate), 7, 2), number3(fee.category),
                 fit_text(fee.fee_mark73, 1)});
}

std::string cost_archive_line(const ExpenseTransaction& tr, const std::string& update_status, int matter_digits) {
  return archive_client_number(tr.client_no, matter_digits) + "     " + fit_text(tr.tr_date, 6) +
         spaced({fit_text(update_status, 6), fit_text(tr.bill_flag, 1), fit_text(tr.tr_mark15, 1), number3(tr.tcode),
                 fit_text(tr.tr_type, 1)}) +
         "         " + picture_number(tr.amount, 10, 2) +
         spaced({fit_text(tr.tax_code, 1), fit_text(tr.alloc_ref, 4), fit_text(tr.credit_kind, 1)}) + "      " +
         fit_text(tr.tr_mark56, 1);
}

std::string description_archive_line(const std::string& text) {
  return "D" + std::string(7, ' ') + fit_text(text, 50) + std::string(17, ' ');
}

ArchiveAppender::ArchiveAppender(RecordFile& file)
    : lines_(file, HeaderAppender::Mode::Run, HeaderRenewal::WhenCountZero, archive_record("")) {
  lines_.start();
}

void ArchiveAppender::append(const std::string& text) { lines_.append(archive_record(text)); }

void ArchiveAppender::finish() { lines_.finish(); }

}  // namespace bw
