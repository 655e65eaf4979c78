// The final write-back of a statement into the client record and the log flag.
#include "statement/statement_write_back.h"

#include "data/log_file.h"
#include "shared/network_lock.h"

namespace bw {

Client write_back_statement(const MenuCommon& settings, const StatementRun& run, StatementFiles& files,
                            const StatementResults& results) {
  ScopedLock lock(kUpdateLock, settings);
  Client client = read_client(files.clients.master, run.client_record);
  if (!results.entries_marked && !results.paid_in_full && !results.statement_begun) {
    client.update_status = "UPDATE";
  } else if (client.update_status == "UPDATE" || run.bill_selection != BillSelection::PreviousBalanceOnly) {
    client.pending_fee_tax = results.fee_tax.stored();
    client.pending_exp_tax = results.expense_tax.stored();
    client.pending_adv_tax = results.advance_tax.stored();
    client.pending_finance = results.other_credits_and_finance.stored();
    client.update_status = run.dates.statement_mmddyy;
  }
  write_client(files.clients.master, run.client_record, client);

  LogRunRecord flags = read_log<LogRunRecord>(files.log);
  if (flags.rollup_flag != "N") {
    flags.rollup_flag = "N";
    write_log(files.log, flags);
  }
  return client;
}

}  // namespace bw
