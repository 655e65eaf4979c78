// The client's payments not yet posted, as the calculation reads them from the cost transactions.
#pragma once

#include <functional>
#include <string>

#include "data/record_file.h"

namespace bw {

// The fields of a cost transaction (k7exp.dta) that make a working entry.
struct PaymentTransaction {
  double client_no = 0;
  std::string tr_date;      // MMDDYY
  std::string tr_type;      // "1" receipt, "2" fee payment, "3" credit; others are no payments
  double amount = 0;
  std::string tr_status;    // "P" open and "U" printed are eligible
  std::string alloc_ref;    // N, 4: statement the payment is meant for
  std::string credit_kind;  // on a credit: "E" expense credit, anything else advance credit
};

// A client's cost transactions in chain order, from its first record (`exp_first`).
class TransactionChain {
 public:
  virtual ~TransactionChain() = default;
  virtual void walk(double first, const std::function<void(const PaymentTransaction&)>& visit) const = 0;
};

// The chain read from an open k7exp.dta (file record numbers, no header record).
class ExpFileChain final : public TransactionChain {
 public:
  explicit ExpFileChain(const RecordFile& exp) : exp_(exp) {}
  void walk(double first, const std::function<void(const PaymentTransaction&)>& visit) const override;

 private:
  const RecordFile& exp_;
};

}  // namespace bw
