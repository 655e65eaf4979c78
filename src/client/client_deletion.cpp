// The deletion cascade: a deleted client's chains marked, then the client unlinked.
#include "client/client_deletion.h"

#include <vector>

#include "data/billto_file.h"
#include "data/client_rate_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/producer_file.h"

namespace bw {

namespace {

// Every record a deletion marks, gathered by walking the client's chains before anything
// is written, so that a damaged link stops the deletion with the files as they were.
struct Marked {
  std::vector<Linked<FeeTransaction>> fees;
  std::vector<Linked<ExpenseTransaction>> costs;
  std::vector<long long> producers, entries;
  long long billto = 0;
};

Marked gather(const DeletionFiles& files, const Client& c) {
  Marked m{walk_fee_chain(files.fee, c), walk_tr_chain(files.exp, c), {}, {}, billto_record(files.billto, c)};
  walk_producers(files.pymt, c.pymt_first, [&](long long rec, const ProducerRecord&) { m.producers.push_back(rec); });
  walk_ledger(files.ledger, c.ledger_first, [&](long long rec, const Record&) { m.entries.push_back(rec); });
  return m;
}

void mark(DeletionFiles& files, Marked& m) {
  for (auto& [rec, f] : m.fees) {
    f.fee_status = "D";
    f.fee_deleted = "Y";
    write_fee(files.fee, rec, f);
  }
  for (auto& [rec, t] : m.costs) {
    t.tr_status = "D";
    t.tr_deleted = "Y";
    write_tr(files.exp, rec, t);
  }
  for (long long rec : m.producers) {
    auto p = decode<ProducerRecord>(files.pymt.read(rec + 1));
    p.producer_code = "D  ";
    files.pymt.write(rec + 1, encode(p));
  }
  for (long long rec : m.entries) {
    auto e = decode<LedgerEntryCommon>(files.ledger.read(rec));
    e.entry_status = "D";
    files.ledger.write(rec, encode(e));
  }
}

}  // namespace

void delete_client(DeletionFiles& files, long long record, const Client& shown) {
  const Client stored = read_client(files.clients.master, record);
  Marked marked = gather(files, stored);
  // Leaving the chains checks the neighbours before it writes, so that damage there too
  // stops the deletion before anything is marked.
  remove_client(files.clients, record);
  mark(files, marked);
  if (files.special_rates) clear_special_rates(*files.special_rates, stored.client_no);
  if (marked.billto != 0) {
    BillTo b = read_billto(files.billto, marked.billto);
    b.billto_line[0] = "DELETE";
    write_billto(files.billto, marked.billto, b);
  }
  Client deleted = with_client_data(read_client(files.clients.master, record), shown);
  deleted.tk_primary = "000";
  write_client(files.clients.master, record, deleted);
}

}  // namespace bw
