// Reading the payment fields of k7exp.dta records along a client's transaction chain.
#include "aging/pending_payments.h"

#include "data/read_ahead.h"

namespace bw {

namespace {
// The fields of a 65-byte cost transaction this reader takes.
constexpr int kClientNo = 0, kTrDate = 8, kTrType = 19, kAmount = 20, kTrStatus = 28, kNextTr = 30,
              kAllocRef = 51, kCreditKind = 55;
}  // namespace

void ExpFileChain::walk(double first, const std::function<void(const PaymentTransaction&)>& visit) const {
  PaymentTransaction t;
  walk_chain(exp_, first, 0, false, "transaction chain of " + exp_.path(),
             [](const Record& r) { return r.get_double(kNextTr); },
             [&](long long, const Record& r) {
               t.client_no = r.get_double(kClientNo);
               t.tr_date = r.get_text(kTrDate, 6);
               t.tr_type = r.get_text(kTrType, 1);
               t.amount = r.get_double(kAmount);
               t.tr_status = r.get_text(kTrStatus, 1);
               t.alloc_ref = r.get_text(kAllocRef, 4);
               t.credit_kind = r.get_text(kCreditKind, 1);
               visit(t);
             });
}

}  // namespace bw
