// age_client: CALCAR with a client's own options, and its outputs by name.
#include "aging/client_aging.h"

#include <stdexcept>

namespace bw {

std::string aging_date_of(const std::string& mmddyy) {
  if (mmddyy.size() != 6 || mmddyy.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("the aging date \"" + mmddyy + "\" is not MMDDYY");
  return mmddyy.substr(4, 2) + mmddyy.substr(0, 4);
}

namespace {

ClientAging aged(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                 const RecordFile& ledger, RecordFile* work_file, ScratchCopy* work_copy, const RecordFile& exp,
                 const std::string& payment_cutoff) {
  ExpFileChain transactions(exp);
  ClientAging out;
  out.block.aging_date = aging_date_of(aging_date);
  out.block.payment_cutoff = payment_cutoff;
  out.block.ledger_file = &ledger;
  out.block.work_file = work_file;
  out.block.work_copy = work_copy;
  out.block.transaction_file = &transactions;
  AgingGrid grid{};
  CALCAR(settings.aging_limits, settings.tax_rates, kMonthTable, grid, out.billed_wip, out.billed_wip_tax,
         client.ledger_first, client.opt_alloc, client.exp_first, client.opt_fee_tax, client.opt_exp_tax,
         client.opt_adv_tax, out.block);
  out.block.ledger_file = nullptr;
  out.block.work_file = nullptr;
  out.block.work_copy = nullptr;
  out.block.transaction_file = nullptr;
  for (int b = 1; b <= 6; ++b)
    for (int c = 1; c <= 4; ++c) out.aging_grid[b - 1][c - 1] = grid[b][c];
  return out;
}

}  // namespace

ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, RecordFile& work, const RecordFile& exp,
                       const std::string& payment_cutoff) {
  return aged(client, settings, aging_date, ledger, &work, nullptr, exp, payment_cutoff);
}

ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, ScratchCopy& work, const RecordFile& exp,
                       const std::string& payment_cutoff) {
  return aged(client, settings, aging_date, ledger, nullptr, &work, exp, payment_cutoff);
}

std::vector<std::pair<std::string, AgingValue>> named_outputs(const ClientAging& a) {
  const AgingBlock& b = a.block;
  return {
      {"billed_wip", a.billed_wip},
      {"billed_wip_tax", a.billed_wip_tax},
      {"fees_due_total", b.fees_due_total},
      {"expenses_due_total", b.expenses_due_total},
      {"advances_due_total", b.advances_due_total},
      {"finance_due_total", b.finance_due_total},
      {"fee_tax_due_total", b.fee_tax_due_total},
      {"expense_tax_due_total", b.expense_tax_due_total},
      {"advance_tax_due_total", b.advance_tax_due_total},
      {"unapplied_receipts", b.unapplied_receipts},
      {"unapplied_fee_payments", b.unapplied_fee_payments},
      {"unapplied_expense_credits", b.unapplied_expense_credits},
      {"unapplied_advance_credits", b.unapplied_advance_credits},
      {"work_count", b.work_count},
      {"last_billing_date", b.last_billing_date},
      {"last_payment_date", b.last_payment_date},
      {"last_payment_amount", b.last_payment_amount},
  };
}

}  // namespace bw
