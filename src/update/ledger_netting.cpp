// Loading the ledger chain as work entries, running the shared engine, writing back what changed.
#include "update/ledger_netting.h"

#include <vector>

#include "aging/credit_netting.h"
#include "aging/payment_application.h"
#include "aging/work_entries.h"
#include "data/ledger_file.h"

namespace bw {

void net_and_apply(PostingFiles& files, const PostingSettings& settings, const Client& client,
                   ProducerTable& producers) {
  // A client's chain holds a few entries; their room is kept from one client to the next
  // (a stored entry is copied into the record that held one before).
  thread_local std::vector<long long> records;
  thread_local std::vector<Record> stored;
  thread_local std::vector<WorkEntry> entries;
  records.clear();
  entries.clear();
  walk_ledger(files.ledger, client.ledger_first, [&](long long record, const Record& entry) {
    if (records.size() == stored.size())
      stored.push_back(entry);
    else
      stored[records.size()] = entry;
    records.push_back(record);
    entries.emplace_back();
    read_work_entry(entry, entries.back());
  });
  net_credits(entries);
  const char method = effective_method(client.opt_alloc.empty() ? ' ' : client.opt_alloc[0]);
  apply_payments(entries, method,
                 {tax_rate_of(settings.tax_rates, client.opt_fee_tax), tax_rate_of(settings.tax_rates, client.opt_exp_tax),
                  tax_rate_of(settings.tax_rates, client.opt_adv_tax)},
                 posting_rules(),
                 [&](WorkEntry& payment, const AppliedAmounts& applied) { producers.share_payment(payment, applied); });
  thread_local Record entry;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entry = stored[i];
    store_work_entry(entries[i], entry, 0);
    if (entry != stored[i]) files.ledger.write(records[i], entry);
  }
}

}  // namespace bw
