// Reading the payment fields of k7exp.dta records along a client's transaction chain.
#include "aging/pending_payments.h"

#include "data/expense_file.h"
#include "data/read_ahead.h"

namespace bw {

void ExpFileChain::walk(double first, const std::function<void(const PaymentTransaction&)>& visit) const {
  ExpenseTransaction tr;
  walk_chain(exp_, first, 0, false, "transaction chain of " + exp_.path(), [&](const Record&) { return tr.next_tr; },
             [&](long long, const Record& raw) {
               tr = decode<ExpenseTransaction>(raw);
               visit(PaymentTransaction{tr.client_no, tr.tr_date, tr.tr_type, tr.amount, tr.tr_status, tr.alloc_ref,
                                        tr.credit_kind});
             });
}

}  // namespace bw
