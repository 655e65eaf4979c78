// The archives k7farch.dta and k7carch.dta: 77-byte records, each a 75-character text line
// and CR LF, after a header record that holds the count of lines.
#pragma once

#include <string>
#include <string_view>

#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/header_append.h"
#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

constexpr int kArchiveLineWidth = 75;

struct ArchiveLine {
  static constexpr int kLength = 77;
  Record raw{kLength};
  std::string text;  // the 75 characters before CR LF
  static const Layout<ArchiveLine>& layout();
};

// A whole archive record: `text` padded or cut to 75 characters, then CR LF.
Record archive_record(const std::string& text);

// What a fee's archive line and its production credit read of it: from the fee as
// decoded, or in place from its stored bytes (valid while those live unchanged), the
// number items parsed once.
struct FeeItems {
  double client_no = 0, units = 0, amount = 0, rate = 0;
  double tk_no = 0, tcode = 0, category = 0;
  std::string_view tr_date, bill_flag, fee_mark18, entry_kind, tax_code, fee_mark73;
  static FeeItems of(const FeeTransaction& fee);
  static FeeItems in_place(const Record& stored);
};

// The line of a posted fee: the client number right-aligned in 12 (a "." before the last
// `matter_digits` digits when there are any), then each after one space: the timekeeper
// as three digits, `tr_date`, the client's `update_status` (the statement that billed it),
// `bill_flag`, `fee_mark18`, the code in 3, `entry_kind`, hours "####.##", amount
// "#######.##", `tax_code`, the rate "####.##" (capped at 9999.99), category in 3,
// `fee_mark73`.
std::string fee_archive_line(const FeeTransaction& fee, const std::string& update_status, int matter_digits);
// The same line as the whole archive record (its text, then CR LF), valid until the next
// archive record is made on the thread.
const Record& fee_archive_record(const FeeItems& fee, const std::string& update_status, int matter_digits);

// The line of a posted cost transaction: client number, five spaces and `tr_date`; each
// after one space `update_status`, `bill_flag`, `tr_mark15`, the code in 3, `tr_type`; nine
// spaces and the amount "#######.##"; each after one space `tax_code`, `alloc_ref`,
// `credit_kind`; six spaces and `tr_mark56`.
std::string cost_archive_line(const ExpenseTransaction& tr, const std::string& update_status, int matter_digits);
// What a cost transaction's archive line and its posting read of it, as FeeItems are for
// a fee.
struct CostItems {
  double client_no = 0, amount = 0, cost = 0, desc_first = 0;
  double tcode = 0;
  std::string_view tr_date, bill_flag, tr_mark15, tr_type, tr_status, tax_code, alloc_ref, credit_kind, tr_mark56;
  static CostItems of(const ExpenseTransaction& tr);
  static CostItems in_place(const Record& stored);
};
// The same line as the whole archive record, valid until the next one is made on the thread.
const Record& cost_archive_record(const CostItems& tr, const std::string& update_status, int matter_digits);

// A description line: "D", seven spaces, the 50-character text, 17 spaces.
std::string description_archive_line(const std::string& text);

// Adds one client's lines to an archive. Opening reads the header count; a count of 0
// (a new or emptied archive) first writes the header record as 75 spaces and CR LF.
// Lines go to records count + 2 onwards; `finish` stores the count in bytes 0-7 of the
// header and keeps the rest of it.
class ArchiveAppender {
 public:
  explicit ArchiveAppender(RecordFile& file);
  void append(const std::string& text);
  void append(const Record& record);  // a whole archive record
  long long count() const { return lines_.count(); }
  void finish();

 private:
  HeaderAppender lines_;
};

}  // namespace bw
