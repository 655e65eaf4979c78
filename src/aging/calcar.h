// CALCAR: what one client owes, by category and by age, worked out in a scratch copy of its ledger.
#pragma once

#include <string>

#include "aging/aging_settings.h"
#include "aging/pending_payments.h"
#include "aging/work_entries.h"
#include "data/record_file.h"

namespace bw {

// The values the calculation shares with its caller besides its arguments.
struct AgingBlock {
  // In.
  std::string aging_date;                // YYMMDD: ages are counted in days up to it
  std::string ledger_cutoff = "691231";  // YYMMDD: later ledger entries are ignored
  std::string payment_cutoff = "691231"; // YYMMDD: later pending payments are ignored
  const RecordFile* ledger_file = nullptr;              // k7ledger.dta
  RecordFile* work_file = nullptr;                      // the station's scratch copy, or
  ScratchCopy* work_copy = nullptr;                     // for a caller that only reads, one in memory
  const ExpFileChain* transaction_file = nullptr;       // the cost transactions of k7exp.dta
  std::string use_pending_payments = "Y";  // "N" leaves the pending payments out
  std::string net_and_age = "Y";           // credits are netted only when "Y"; aging runs unless "N"
  std::string book_leftover_receipts = "Y";  // "N" keeps leftover receipts out of the grid

  // Out: sums over the billing entries copied, before any payment is applied.
  double fees_due_total = 0, expenses_due_total = 0, advances_due_total = 0, finance_due_total = 0;
  double fee_tax_due_total = 0, expense_tax_due_total = 0, advance_tax_due_total = 0;
  // Out: `unapplied` of the posted payment entries copied, by kind, before pending payments.
  double unapplied_receipts = 0, unapplied_fee_payments = 0, unapplied_expense_credits = 0,
         unapplied_advance_credits = 0;
  double work_count = 0;  // scratch records written: 1 to work_count
  std::string last_billing_date = "MMDDYY";
  std::string last_payment_date = "MMDDYY";
  double last_payment_amount = 0;
};

// Copies the client's ledger chain from `first_ledger_entry` into the scratch copy, adds
// its pending payments from the chain at `first_pending_payment` as working entries,
// nets credits, applies the payments by `alloc_method` ("1" to "5"; any other value is
// taken as "1") and ages what remains into `aging_grid`. The ledger and the transactions
// are only read. The scratch copy goes to `work_file` when the block names one, else it is
// left in `work_copy`. A broken chain raises IoError(kErrBrokenChain) before anything is
// written.
void CALCAR(const AgingLimits& aging_limits, const TaxRates& tax_rates, const MonthStartDays& month_start_days,
            AgingGrid& aging_grid, double& billed_wip, double& billed_wip_tax, const double& first_ledger_entry,
            const std::string& alloc_method, const double& first_pending_payment, const std::string& fee_tax_code,
            const std::string& expense_tax_code, const std::string& advance_tax_code, AgingBlock& block);

}  // namespace bw
