// The fee transactions k7fee.dta: one 74-byte record per time or fee entry, chained per client.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/client_file.h"
#include "data/layout.h"
#include "data/linked_records.h"
#include "data/record_file.h"

namespace bw {

struct FeeTransaction {
  static constexpr int kLength = 74;
  static constexpr int kNextOffset = 52;  // `next_fee`
  Record raw{kLength};

  double client_no = 0;
  std::string tk_no;       // N, 3: record in k7empl.dta
  std::string tr_date;     // Y, MMDDYY
  std::string bill_flag;   // "1" no charge, "2" printed not billed, "3" billed not printed
  std::string fee_mark18;  // the fee-entry program's; only copied to the archive
  std::string tcode;       // N, 3
  std::string entry_kind;  // N, 1: "4" description only, "5" summary line, "6" progress billing
  double units = 0;        // hundredths of an hour
  double amount = 0;       // cents
  std::string fee_status;  // "P" open, "U" on a final statement, "S" continuation, "D" deleted, "H" held
  std::string tax_code;    // N, 1
  double rate = 0;         // the timekeeper's standard hourly rate in cents
  std::string category;    // N, 3
  double next_fee = 0;     // next fee of the same client, 0 = last
  double desc_first = 0;   // first line in k7fdesc1.dta; 0 = the transaction code's description
  std::string fee_deleted;  // "Y" when deleted together with its client
  std::string fee_mark73;   // the fee-entry program's; only copied to the archive

  static const Layout<FeeTransaction>& layout();
};

// A fee's number fields parsed once, for a pass that uses each of them several times.
struct FeeNumbers {
  double tk_no, tcode, category;
  explicit FeeNumbers(const FeeTransaction& fee)
      : tk_no(parse_number(fee.tk_no)), tcode(parse_number(fee.tcode)), category(parse_number(fee.category)) {}
};

// Offsets of the fields that a pass over every fee reads in place (the layout uses them too).
namespace fee_field {
inline constexpr int tk_no = 8, tr_date = 11, bill_flag = 17, tcode = 19, entry_kind = 22, units = 23, amount = 31;
inline constexpr int fee_status = 39, tax_code = 40, category = 49, desc_first = 60;
inline constexpr int client_no = 0, fee_mark18 = 18, rate = 41, fee_mark73 = 73;
}  // namespace fee_field

// A fee record read in place, for a statement's selection and printing of its fees: what
// they read, without decoding the rest. Valid while the record it views lives unchanged.
class FeeView {
 public:
  explicit FeeView(const Record& raw) : raw_(raw) {}
  std::string_view tk_no() const { return raw_.text_view(fee_field::tk_no, 3); }
  std::string_view tr_date() const { return raw_.text_view(fee_field::tr_date, 6); }
  std::string_view bill_flag() const { return raw_.text_view(fee_field::bill_flag, 1); }
  std::string_view tcode() const { return raw_.text_view(fee_field::tcode, 3); }
  std::string_view entry_kind() const { return raw_.text_view(fee_field::entry_kind, 1); }
  double units() const { return raw_.get_double(fee_field::units); }
  double amount() const { return raw_.get_double(fee_field::amount); }
  std::string_view fee_status() const { return raw_.text_view(fee_field::fee_status, 1); }
  std::string_view tax_code() const { return raw_.text_view(fee_field::tax_code, 1); }
  std::string_view category() const { return raw_.text_view(fee_field::category, 3); }
  double next_fee() const { return raw_.get_double(FeeTransaction::kNextOffset); }
  double desc_first() const { return raw_.get_double(fee_field::desc_first); }

 private:
  const Record& raw_;
};

FeeTransaction read_fee(const RecordFile& file, long long record);
void write_fee(RecordFile& file, long long record, const FeeTransaction& fee);
// Record `record` written back as `stored` (its bytes as read) with the status `status`;
// every other byte stays as it was.
void write_fee_status(RecordFile& file, long long record, const Record& stored, std::string_view status);
// The same with the status put into `stored` itself, a buffer the caller owns, which then
// holds the bytes as written.
void put_fee_status(RecordFile& file, long long record, Record& stored, std::string_view status);

// The client's fees from `fee_first` along `next_fee`, in the order they were entered.
std::vector<Linked<FeeTransaction>> walk_fee_chain(const RecordFile& file, const Client& client);
// The same fees handed to `visit(record, fee)` one at a time as they are read.
template <class Visit>
void for_each_fee(const RecordFile& file, const Client& client, Visit visit) {
  for_each_linked(file, client.fee_first, &FeeTransaction::next_fee, "fee chain", visit);
}

}  // namespace bw
