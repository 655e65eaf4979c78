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

void mark_chains(DeletionFiles& files, const Client& c) {
  for (auto& [rec, f] : walk_fee_chain(files.fee, c)) {
    f.fee_status = "D";
    f.fee_deleted = "Y";
    write_fee(files.fee, rec, f);
  }
  for (auto& [rec, t] : walk_tr_chain(files.exp, c)) {
    t.tr_status = "D";
    t.tr_deleted = "Y";
    write_tr(files.exp, rec, t);
  }
  // The walks read ahead, so the records are marked once each walk has ended.
  std::vector<long long> producers;
  walk_producers(files.pymt, c.pymt_first, [&](long long rec, const ProducerRecord&) { producers.push_back(rec); });
  for (long long rec : producers) {
    auto p = decode<ProducerRecord>(files.pymt.read(rec + 1));
    p.producer_code = "D  ";
    files.pymt.write(rec + 1, encode(p));
  }
  std::vector<long long> entries;
  walk_ledger(files.ledger, c.ledger_first, [&](long long rec, const Record&) { entries.push_back(rec); });
  for (long long rec : entries) {
    auto e = decode<LedgerEntryCommon>(files.ledger.read(rec));
    e.entry_status = "D";
    files.ledger.write(rec, encode(e));
  }
}

}  // namespace

void delete_client(DeletionFiles& files, long long record, const Client& shown) {
  const Client stored = read_client(files.clients.master, record);
  mark_chains(files, stored);
  if (files.special_rates) clear_special_rates(*files.special_rates, stored.client_no);
  if (stored.billto_rec > 0) {
    BillTo b = read_billto(files.billto, static_cast<long long>(stored.billto_rec));
    b.billto_line[0] = "DELETE";
    write_billto(files.billto, static_cast<long long>(stored.billto_rec), b);
  }
  remove_client(files.clients, record);
  Client deleted = with_client_data(read_client(files.clients.master, record), shown);
  deleted.tk_primary = "000";
  write_client(files.clients.master, record, deleted);
}

}  // namespace bw
