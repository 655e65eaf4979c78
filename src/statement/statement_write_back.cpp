// The final write-back of a statement into the client record and the log flag.
#include "statement/statement_write_back.h"

#include "data/log_file.h"
#include "shared/network_lock.h"

namespace bw {

namespace {

// Where the write-back's figures lie in a client record: the three taxes, other credits
// with the finance charge, and the update status.
constexpr int kPendingFeeTax = 546, kPendingExpTax = 554, kPendingAdvTax = 562, kPendingFinance = 570;
constexpr int kUpdateStatus = 578, kUpdateStatusWidth = 6;
// Where the statement flag lies in the run record of k7log.dta.
constexpr int kStatementFlag = 67;

// A figure put into the record as read: a value that did not change keeps its stored bytes.
void put_figure(Record& record, int offset, double value) {
  if (record.get_double(offset) != value) record.put_double(offset, value);
}

// The write-back's fields put into the record as read; every other byte stays as read, as
// encoding the whole record would leave it.
void put_pending_figures(Client& client) {
  Record& raw = client.raw;
  put_figure(raw, kPendingFeeTax, client.pending_fee_tax);
  put_figure(raw, kPendingExpTax, client.pending_exp_tax);
  put_figure(raw, kPendingAdvTax, client.pending_adv_tax);
  put_figure(raw, kPendingFinance, client.pending_finance);
  raw.put_text(kUpdateStatus, kUpdateStatusWidth, client.update_status);
}

// Whether k7log.dta already says that final statements await posting: its run record
// holds "N" as the statement flag. Read where the file keeps the record, without decoding it.
bool statement_flag_set(const RecordFile& log) {
  if (log.length() < LogRunRecord::kRecord * LogRunRecord::kLength) return false;
  if (const std::uint8_t* held = log.read_in_place(LogRunRecord::kRecord)) return held[kStatementFlag] == 'N';
  return log.read(LogRunRecord::kRecord).text_view(kStatementFlag, 1) == "N";
}

}  // namespace

void write_back_statement(const MenuCommon& settings, const StatementRun& run, StatementFiles& files,
                          const StatementResults& results, Client& client) {
  ScopedLock lock(kUpdateLock, settings);
  RecordFile& master = files.clients.master;
  // Read into a room kept from client to client, and decoded into the buffer the statement
  // printed from, whose room is reused.
  thread_local Record read;
  master.read(run.client_record, read);
  decode_into(client, read);
  if (!results.entries_marked && !results.paid_in_full && !results.statement_begun) {
    client.update_status = "UPDATE";
  } else if (client.update_status == "UPDATE" || run.bill_selection != BillSelection::PreviousBalanceOnly) {
    client.pending_fee_tax = results.fee_tax.stored();
    client.pending_exp_tax = results.expense_tax.stored();
    client.pending_adv_tax = results.advance_tax.stored();
    client.pending_finance = results.other_credits_and_finance.stored();
    client.update_status = run.dates.statement_mmddyy;
  }
  put_pending_figures(client);
  master.write(run.client_record, client.raw);

  if (!statement_flag_set(files.log)) {
    LogRunRecord flags = read_log<LogRunRecord>(files.log);
    flags.rollup_flag = "N";
    write_log(files.log, flags);
  }
}

}  // namespace bw
