// age_client: CALCAR with a client's own options, and its outputs by name.
#include "aging/client_aging.h"

#include <algorithm>
#include <stdexcept>

namespace bw {

// Turns MMDDYY into the YYMMDD that the aging block takes: "063024" becomes "240630". Text of
// another length or with a non-digit throws std::invalid_argument.
std::string aging_date_of(const std::string& mmddyy) {
  if (mmddyy.size() != 6 || !std::all_of(mmddyy.begin(), mmddyy.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw std::invalid_argument("the aging date \"" + mmddyy + "\" is not MMDDYY");
  // Made in place: a report asks for it once a client.
  return {mmddyy[4], mmddyy[5], mmddyy[0], mmddyy[1], mmddyy[2], mmddyy[3]};
}

AgingAccount AgingAccount::of(const Client& c) {
  return {c.ledger_first, c.exp_first, c.opt_alloc, c.opt_fee_tax, c.opt_exp_tax, c.opt_adv_tax};
}

// The values are matched by position, and the three tax codes stand side by side in the order fee,
// expense, advance.
AgingAccount AgingAccount::of(const ClientView& c) {
  namespace f = client_field;
  return {c.ledger_first(),          c.exp_first(),
          std::string(c.option(f::opt_alloc)), std::string(c.option(f::opt_fee_tax)),
          std::string(c.option(f::opt_exp_tax)), std::string(c.option(f::opt_adv_tax))};
}

namespace {

// Callers pass either `work_file` or `work_copy` and null for the other; CALCAR throws when both
// are null and uses the file when both are set.
ClientAging aged(const AgingAccount& client, const AgingSettings& settings, const std::string& aging_date,
                 const RecordFile& ledger, RecordFile* work_file, ScratchCopy* work_copy, const RecordFile& exp,
                 const std::string& payment_cutoff) {
  ExpFileChain transactions(exp);
  ClientAging out;
  out.block.aging_date = aging_date_of(aging_date);
  // The ledger cut-off keeps its default "691231". Years below 70 get century digit 1, so it
  // compares as 1691231, the highest number a real date can reach, and no dated entry falls after
  // it.
  out.block.payment_cutoff = payment_cutoff;
  out.block.ledger_file = &ledger;
  out.block.work_file = work_file;
  out.block.work_copy = work_copy;
  out.block.transaction_file = &transactions;
  AgingGrid grid{};
  CALCAR(settings.aging_limits, settings.tax_rates, kMonthTable, grid, out.billed_wip, out.billed_wip_tax,
         client.ledger_first, client.alloc, client.exp_first, client.fee_tax, client.exp_tax, client.adv_tax,
         out.block);
  // The block is returned inside `out`, but `transactions` ends with this function and the files
  // belong to the caller, so no pointer to them may stay behind.
  out.block.ledger_file = nullptr;
  out.block.work_file = nullptr;
  out.block.work_copy = nullptr;
  out.block.transaction_file = nullptr;
  // The calculation counts buckets and categories from 1, the result from 0: grid[1][1] goes to
  // [0][0] and grid[6][4] to [5][3].
  for (int b = 1; b <= 6; ++b)
    for (int c = 1; c <= 4; ++c) out.aging_grid[b - 1][c - 1] = grid[b][c];
  return out;
}

}  // namespace

ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, RecordFile& work, const RecordFile& exp,
                       const std::string& payment_cutoff) {
  return aged(AgingAccount::of(client), settings, aging_date, ledger, &work, nullptr, exp, payment_cutoff);
}

// CALCAR clears `work` before filling it, so one copy can serve client after client; afterwards it
// holds this client's entries.
ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, ScratchCopy& work, const RecordFile& exp,
                       const std::string& payment_cutoff) {
  return aged(AgingAccount::of(client), settings, aging_date, ledger, nullptr, &work, exp, payment_cutoff);
}

ClientAging age_client(const AgingAccount& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, ScratchCopy& work, const RecordFile& exp,
                       const std::string& payment_cutoff) {
  return aged(client, settings, aging_date, ledger, nullptr, &work, exp, payment_cutoff);
}

// The pairs stand in the order in which visit_outputs visits them.
std::vector<std::pair<std::string, AgingValue>> named_outputs(const ClientAging& a) {
  std::vector<std::pair<std::string, AgingValue>> outputs;
  visit_outputs(a, [&](const char* name, const auto& value) { outputs.emplace_back(name, value); });
  return outputs;
}

}  // namespace bw
