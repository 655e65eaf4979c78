// Reading the payment fields of k7exp.dta records along a client's transaction chain.
#include "aging/pending_payments.h"

#include "data/expense_file.h"
#include "data/read_ahead.h"

namespace bw {

void ExpFileChain::walk(double first, const std::function<void(const PaymentTransaction&)>& visit) const {
  if (first == 0) return;
  // Each record's payment fields read in place into the same buffers; the rest is not decoded.
  PaymentTransaction payment;
  walk_chain(exp_, first, 0, false, "transaction chain of " + exp_.path(),
             [&](const Record& raw) { return raw.get_double(ExpenseTransaction::kNextOffset); },
             [&](long long, const Record& raw) {
               const CostView tr(raw);
               payment.client_no = tr.client_no();
               payment.tr_date = tr.tr_date();
               payment.tr_type = tr.tr_type();
               payment.amount = tr.amount();
               payment.tr_status = tr.tr_status();
               payment.alloc_ref = tr.alloc_ref();
               payment.credit_kind = tr.credit_kind();
               visit(payment);
             });
}

}  // namespace bw
