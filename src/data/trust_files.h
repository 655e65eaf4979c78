// The trust-accounting package's files, read here: the account master m9mstr.dta, its
// index m9mstr.key and the deposits and disbursements m9chkdep.dta. Every byte not named
// below is the trust-accounting program's.
#pragma once

#include <array>
#include <string>

#include "data/layout.h"
#include "data/read_ahead.h"
#include "data/record_file.h"

namespace bw {

// An account number is the client number × 10 + the account digit 1-9.
struct TrustMaster {
  static constexpr int kLength = 231;
  Record raw{kLength};
  double trust_account = 0;
  double trust_balance = 0;   // cents
  double trust_next = 0;      // next account in account-number order, 0 at the end
  double trust_first_tr = 0;  // first record in m9chkdep.dta, 0 = none
  static const Layout<TrustMaster>& layout();
};

struct TrustTransaction {
  static constexpr int kLength = 276;
  Record raw{kLength};
  std::string trust_tr_type;    // "D" deposit; "C", "E" and anything else disbursements; "V" void
  std::string trust_tr_status;  // "D" deleted
  std::string trust_tr_date;    // Y, MMDDYY
  double trust_tr_amount = 0;   // cents, positive whatever the type
  std::string trust_tr_line_a, trust_tr_line_b, trust_tr_line_c;  // blank = none (b and c)
  std::string trust_tr_payee;   // blank = none
  double trust_tr_next = 0;     // next transaction of the account, 0 at the end
  static const Layout<TrustTransaction>& layout();
};

// Masters by account digit: element d (1-9) is the master record number of the client's
// account d, 0 when it has none. Element 0 is unused.
using TrustAccounts = std::array<long long, 10>;

// Lands on the client in the index (record 1: the entry count; then 16 entries of 16
// bytes per record: account number and master record, both D), steps back to the first
// of equal entries, and from the entry before that follows `trust_next` while the
// account's client number does not pass `client_no`. An entry count below 1 means no
// trust accounts.
TrustAccounts find_trust_accounts(const RecordFile& index, const RecordFile& master, double client_no);

// Calls visit(record, transaction) for each of the account's transactions from
// `trust_first_tr` along `trust_tr_next`, one record in memory at a time. A loop or a link
// past the end of the file stops with IoError(kErrBrokenChain).
template <class Visit>
void walk_trust_transactions(const RecordFile& transactions, const TrustMaster& master, Visit visit) {
  TrustTransaction tr;
  walk_chain(transactions, master.trust_first_tr, 0, false, "trust transactions in " + transactions.path(),
             [&](const Record&) { return tr.trust_tr_next; },
             [&](long long record, const Record& raw) {
               tr = decode<TrustTransaction>(raw);
               visit(record, tr);
             });
}

}  // namespace bw
