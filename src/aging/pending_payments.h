// The client's payments not yet posted, as the calculation reads them from the cost transactions.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/expense_file.h"
#include "data/read_ahead.h"
#include "data/record_file.h"

namespace bw {

// The fields of a cost transaction (k7exp.dta) that make a working entry, read where the
// file holds the record: valid during the visit that gets it.
class PaymentTransaction {
 public:
  explicit PaymentTransaction(const std::uint8_t* bytes) : bytes_(bytes) {}
  double client_no() const { return decode_double_at(bytes_ + cost_field::client_no); }
  std::string_view tr_date() const { return text(cost_field::tr_date, 6); }  // MMDDYY
  // "1" receipt, "2" fee payment, "3" credit; others are no payments.
  char tr_type() const { return static_cast<char>(bytes_[ExpenseTransaction::kTypeOffset]); }
  double amount() const { return decode_double_at(bytes_ + cost_field::amount); }
  // "P" open and "U" printed are eligible.
  char tr_status() const { return static_cast<char>(bytes_[ExpenseTransaction::kStatusOffset]); }
  std::string_view alloc_ref() const { return text(cost_field::alloc_ref, 4); }  // N, 4: statement meant for
  // On a credit: "E" expense credit, anything else advance credit.
  std::string_view credit_kind() const { return text(ExpenseTransaction::kCreditKindOffset, 1); }

 private:
  std::string_view text(int offset, int width) const {
    return {reinterpret_cast<const char*>(bytes_) + offset, static_cast<std::size_t>(width)};
  }
  const std::uint8_t* bytes_;
};

// A client's cost transactions in chain order, from its first record (`exp_first`), read
// from an open k7exp.dta (file record numbers, no header record).
class ExpFileChain {
 public:
  explicit ExpFileChain(const RecordFile& exp) : exp_(exp) {}
  // Calls `visit(transaction)` for each record of the chain, read in place (where the file's
  // block holds it, when it reads in blocks).
  template <class Visit>
  void walk(double first, Visit visit) const {
    if (first == 0) return;
    walk_chain_held(exp_, first, 0, false, ChainCursor::Named{"transaction chain", " of "},
                    [](const std::uint8_t* tr) { return decode_double_at(tr + ExpenseTransaction::kNextOffset); },
                    [&](long long, const std::uint8_t* tr) { visit(PaymentTransaction(tr)); });
  }

 private:
  const RecordFile& exp_;
};

}  // namespace bw
