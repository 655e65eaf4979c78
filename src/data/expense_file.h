// The cost transactions k7exp.dta: one 65-byte record per expense, advance, payment or credit.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/client_file.h"
#include "data/layout.h"
#include "data/linked_records.h"
#include "data/read_ahead.h"
#include "data/record_file.h"

namespace bw {

struct ExpenseTransaction {
  static constexpr int kLength = 65;
  static constexpr int kNextOffset = 30;  // `next_tr`
  static constexpr int kStatusOffset = 28;  // `tr_status`
  static constexpr int kTypeOffset = 19;  // `tr_type`
  static constexpr int kCreditKindOffset = 55;  // `credit_kind`
  Record raw{kLength};

  double client_no = 0;
  std::string tr_date;    // Y, MMDDYY
  std::string bill_flag;  // as in the fee file
  std::string tr_mark15;  // the expense-entry program's; only copied to the archive
  std::string tcode;      // N, 3
  std::string tr_type;    // "1" receipt, "2" fee payment, "3" credit, "4" description only,
                          // "5" summary line, "9" finance-charge item; else expense or advance
  double amount = 0;      // cents, negative for credits and adjustments
  std::string tr_status;  // as `fee_status`
  std::string tax_code;   // N, 1
  double next_tr = 0;     // next record of the same client, 0 = last
  double desc_first = 0;  // first line in k7edesc1.dta; 0 = the transaction code's description
  std::string tr_deleted;   // "Y" when deleted together with its client
  std::string alloc_ref;    // N, 4: on a payment, the statement number it is meant for
  std::string credit_kind;  // "E" expense, "A" advance
  std::string tr_mark56;    // the expense-entry program's; only copied to the archive
  double cost = 0;          // cents

  static const Layout<ExpenseTransaction>& layout();
};

// Offsets of the fields that are read in place (the layout uses them too).
namespace cost_field {
inline constexpr int client_no = 0, tr_date = 8, bill_flag = 14, tcode = 16, amount = 20, tax_code = 29,
                     desc_first = 38, alloc_ref = 51;
inline constexpr int tr_mark15 = 15, tr_mark56 = 56, cost = 57;
}  // namespace cost_field

// A cost record read in place, for a statement's selection and printing of its costs and
// payments and for the payments the aging calculation reads: what they read, without
// decoding the rest. Valid while the record it views lives unchanged.
class CostView {
 public:
  explicit CostView(const Record& raw) : raw_(raw) {}
  double client_no() const { return raw_.get_double(cost_field::client_no); }
  std::string_view tr_date() const { return raw_.text_view(cost_field::tr_date, 6); }
  std::string_view bill_flag() const { return raw_.text_view(cost_field::bill_flag, 1); }
  std::string_view tcode() const { return raw_.text_view(cost_field::tcode, 3); }
  std::string_view tr_type() const { return raw_.text_view(ExpenseTransaction::kTypeOffset, 1); }
  double amount() const { return raw_.get_double(cost_field::amount); }
  std::string_view tr_status() const { return raw_.text_view(ExpenseTransaction::kStatusOffset, 1); }
  std::string_view tax_code() const { return raw_.text_view(cost_field::tax_code, 1); }
  double desc_first() const { return raw_.get_double(cost_field::desc_first); }
  std::string_view alloc_ref() const { return raw_.text_view(cost_field::alloc_ref, 4); }
  std::string_view credit_kind() const { return raw_.text_view(ExpenseTransaction::kCreditKindOffset, 1); }

 private:
  const Record& raw_;
};

// Types "1", "2" and "3" (a receipt, a fee payment, a credit) are payments.
inline bool is_payment_type(std::string_view tr_type) { return tr_type == "1" || tr_type == "2" || tr_type == "3"; }

ExpenseTransaction read_tr(const RecordFile& file, long long record);
void write_tr(RecordFile& file, long long record, const ExpenseTransaction& tr);
// Record `record` written back as `stored` (its bytes as read) with the status `status`;
// every other byte stays as it was.
void write_tr_status(RecordFile& file, long long record, const Record& stored, std::string_view status);
// The same with the status put into `stored` itself, a buffer the caller owns, which then
// holds the bytes as written.
void put_tr_status(RecordFile& file, long long record, Record& stored, std::string_view status);

// The client's cost transactions from `exp_first` along `next_tr`.
std::vector<Linked<ExpenseTransaction>> walk_tr_chain(const RecordFile& file, const Client& client);
// The same transactions handed to `visit(record, tr)` one at a time as they are read.
template <class Visit>
void for_each_tr(const RecordFile& file, const Client& client, Visit visit) {
  for_each_linked(file, client.exp_first, &ExpenseTransaction::next_tr, "cost chain", visit);
}
// The chain from `first` as stored, where the file's block holds it: each record is copied
// into `room` (of the record length) and handed to `visit(record, room)`, and its link is
// read from the copy, so the visit may write the record back through `file`.
template <class Visit>
void walk_tr_chain_held(const RecordFile& file, double first, Record& room, Visit visit) {
  walk_chain_held(
      file, first, 0, false, ChainCursor::Named{"cost chain"},
      [&](const std::uint8_t*) { return room.get_double(ExpenseTransaction::kNextOffset); },
      [&](long long record, const std::uint8_t* bytes) {
        std::memcpy(room.data(), bytes, static_cast<std::size_t>(room.length()));
        visit(record, static_cast<const Record&>(room));
      });
}

}  // namespace bw
