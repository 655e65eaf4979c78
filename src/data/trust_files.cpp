// Trust layouts, the search for a client's trust accounts and the walk of their transactions.
#include "data/trust_files.h"

#include <cmath>

#include "data/chain.h"
#include "data/client_index.h"

namespace bw {

const Layout<TrustMaster>& TrustMaster::layout() {
  // Bytes between the listed fields, such as 8 to 161, belong to no field here.
  static const Layout<TrustMaster> layout{
      kLength,
      {BW_NUMBER(TrustMaster, trust_account, 0, 8, Enc::D), BW_NUMBER(TrustMaster, trust_balance, 162, 8, Enc::D),
       BW_NUMBER(TrustMaster, trust_next, 178, 8, Enc::D), BW_NUMBER(TrustMaster, trust_first_tr, 210, 8, Enc::D)}};
  return layout;
}

#define T(m, off, w) BW_TEXT(TrustTransaction, m, off, w, Enc::T)

const Layout<TrustTransaction>& TrustTransaction::layout() {
  static const Layout<TrustTransaction> layout{
      kLength,
      {T(trust_tr_type, 8, 1), T(trust_tr_status, 17, 1), BW_TEXT(TrustTransaction, trust_tr_date, 18, 6, Enc::Y),
       BW_NUMBER(TrustTransaction, trust_tr_amount, 24, 8, Enc::D), T(trust_tr_line_a, 33, 30),
       T(trust_tr_line_b, 63, 30), T(trust_tr_line_c, 93, 30), T(trust_tr_payee, 123, 35),
       BW_NUMBER(TrustTransaction, trust_tr_next, 264, 8, Enc::D)}};
  return layout;
}

#undef T

namespace {

struct TrustIndexEntry {
  double account;
  double master;
};

// The trust index has the slots of the client key indexes, with an account number as key.
TrustIndexEntry read_entry(const RecordFile& index, long long n) {
  // Two steps find an entry: the record that holds it, then its offset within that record.
  Record record = index.read(entry_record_number(n));
  int offset = entry_offset(n);
  return {record.get_double(offset), record.get_double(offset + kIndexKeyWidth)};
}

// Account 12345 belongs to client 1234; the last digit is the account digit.
double client_of(double account) { return std::floor(account / 10); }

}  // namespace

TrustAccounts find_trust_accounts(const RecordFile& index, const RecordFile& master, double client_no) {
  TrustAccounts accounts{};
  long long count = header_count(index);
  if (count < 1) return accounts;

  // A search that finds nothing leaves `position` on the last entry probed, beside the place the
  // client would have. With clients 10, 20, 20, 30 a search for 25 probes 2, 3 and 4 and ends on
  // 4.
  long long lo = 1, hi = count, position = 0;
  bool found = false;
  while (lo <= hi && !found) {
    position = (lo + hi) / 2;
    double client = client_of(read_entry(index, position).account);
    if (client_no < client)
      hi = position - 1;
    else if (client_no > client)
      lo = position + 1;
    else
      found = true;
  }
  // A client's accounts all compare equal, so the search may land on any of them; this goes back
  // to the first.
  if (found)
    while (position >= 2 && client_of(read_entry(index, position - 1).account) == client_no) --position;

  ChainCursor cursor(master, "trust account chain in " + master.path());
  // Starting one entry early lets the chain also reach an account that is linked in the master but
  // has no index entry of its own.
  long long rec = cursor.follow(read_entry(index, position > 1 ? position - 1 : 1).master);
  while (rec != 0) {
    auto account = decode<TrustMaster>(master.read(rec));
    double client = client_of(account.trust_account);
    // The chain runs in account-number order, so the first higher client ends the walk.
    if (client > client_no) break;
    int digit = static_cast<int>(account.trust_account - 10 * client);
    // Accounts of lower clients are passed over, and a digit of 0 is not kept.
    if (client == client_no && digit >= 1 && digit <= 9) accounts[digit] = rec;
    rec = cursor.follow(account.trust_next);
  }
  return accounts;
}

}  // namespace bw
