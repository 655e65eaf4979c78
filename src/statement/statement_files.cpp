// Opening and closing the statement program's channels.
#include "statement/statement_files.h"

#include <filesystem>

#include "data/client_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/work_files.h"

namespace bw {

void StatementFiles::open_client_files(const FileNames& names) {
  clients = ClientFiles{open_existing(names.client, Client::kLength),
                        open_existing(names.client_key, kIndexRecordLength),
                        open_existing(names.name_key, kIndexRecordLength)};
  ledger_work = RecordFile(names.ledger_work, kLedgerEntryLength);
  // The run reads the clients in chain order; what it writes back goes through this handle
  // under the lock, which drops the block read before it.
  clients.master.read_in_blocks();
}

void StatementFiles::open_run_files(const FileNames& names) {
  sort = RecordFile(names.sort, SortEntry::kLength);
  tcode = open_existing(names.tcode, TransactionCode::kLength);
  tcdesc = open_existing(names.tcdesc, CodeContinuation::kLength);
  empl = open_existing(names.empl, Timekeeper::kLength);
  cat = open_existing(names.cat, Category::kLength);
  para = RecordFile(names.para, ParagraphLine::kLength);
  esub = RecordFile(names.esub, RecapSlot::kLength);
  ord = RecordFile(names.ord, OrderEntry::kLength);
  fees = open_existing(names.fee, FeeTransaction::kLength);
  fee_descriptions = open_existing(names.fee_desc, DescriptionLine::kLength);
  costs = open_existing(names.exp, ExpenseTransaction::kLength);
  cost_descriptions = open_existing(names.exp_desc, DescriptionLine::kLength);
  ledger = open_existing(names.ledger, kLedgerEntryLength);
  log = RecordFile(names.log, LogRunRecord::kLength);
  // The transactions and the ledger are read client by client in large blocks; the marks a
  // final run writes go through the same handles into their blocks, and a client's marks
  // go to the file together, as its statement ends. The log flag a write-back reads under
  // the lock comes from the file, which the lock makes the block read again.
  for (RecordFile* file : {&fees, &fee_descriptions, &costs, &cost_descriptions, &ledger, &log})
    file->read_in_blocks();
  fees.gather_writes();
  costs.gather_writes();
  references.clear();
}

void StatementFiles::close_all() {
  for (RecordFile* file : {&clients.master, &clients.number_index, &clients.name_index, &ledger_work, &sort, &tcode,
                           &tcdesc, &empl, &cat, &para, &esub, &ord, &fees, &fee_descriptions, &costs,
                           &cost_descriptions, &ledger, &log})
    file->close();
}

void empty_summary_file(const FileNames& names) {
  std::error_code ignored;
  std::filesystem::remove(names.sub, ignored);
  RecordFile(names.sub, SummaryEntry::kLength).close();
}

}  // namespace bw
