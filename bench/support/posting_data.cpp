// Generated posting data: transactions written in runs, chains and heads set in the client records.
#include "support/posting_data.h"

#include <vector>

#include "data/code_files.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"
#include "data/production_file.h"
#include "data/record_file.h"
#include "support/client_generator.h"

namespace bw::bench {

namespace {

// Records laid one after the other, written with one transfer.
struct Run {
  int length;
  std::vector<std::uint8_t> bytes;
  void add(const Record& r) { bytes.insert(bytes.end(), r.bytes().begin(), r.bytes().end()); }
  void write(RecordFile& file, long long first) const { file.write_run(first, Record(bytes)); }
};

// Serves as a template for decode: the listed offsets hold a stored zero, so numeric fields there
// that a caller leaves unset are zero.
Record zeroed(int length, std::initializer_list<int> doubles) {
  Record r(length);
  for (int offset : doubles) r.put_double(offset, 0);
  return r;
}

}  // namespace

// The client files are written first; the loop then reads each client back, adds its chain heads
// and rewrites it. Transactions and ledger entries gather in memory meanwhile and go to their
// files after the loop, one transfer per file.
void write_posting_data(const std::string& data_prefix, int clients, int fees, int costs, int payments,
                        MenuCommon& settings) {
  settings.data_path = data_prefix;
  settings.archive_path = data_prefix;
  settings.today = "121526";
  settings.client_number_format = {12, 3};
  // The loops below pick timekeepers and categories with a literal % 5, and the production files
  // get 5 records, so these counts must change together with them.
  settings.timekeepers = 5;
  settings.categories = 5;
  settings.transaction_codes = 10;
  write_client_files(data_prefix, clients, IndexFill::HeadAndTail, 42);
  // The names come from the settings, so the paths above must be set before this call.
  const FileNames names = settings.file_names();
  RecordFile master(names.client, Client::kLength), fee_file(names.fee, FeeTransaction::kLength),
      exp_file(names.exp, ExpenseTransaction::kLength), ledger(names.ledger, kLedgerEntryLength),
      pymt(names.pymt, ProducerRecord::kLength);
  Run fee_run{FeeTransaction::kLength, {}}, exp_run{ExpenseTransaction::kLength, {}};
  Run ledger_run{kLedgerEntryLength, {}}, pymt_run{ProducerRecord::kLength, {}};
  const Record fee_blank = zeroed(FeeTransaction::kLength, {0, 23, 31, 41, 52, 60});
  const Record exp_blank = zeroed(ExpenseTransaction::kLength, {0, 20, 30, 38, 57});
  long long fee_rec = 0, exp_rec = 0;
  for (long long rec = 1; rec <= clients; ++rec) {
    Client c = read_client(master, rec);
    // Gives 001 to 005: record 4 gets 005, record 5 gets 001. The fixed "00" prefix keeps three
    // characters only for one-digit numbers.
    c.tk_primary = "00" + std::to_string(1 + rec % 5);
    c.update_status = "113026";
    c.stmt_counter = "0001";
    c.opt_archive = "Y";
    c.opt_alloc = "1";
    c.pending_exp_tax = 90;
    // fee_rec counts the fees of earlier clients, so this client's first fee is the next record.
    // With 20 fees each, the second client has records 21 to 40.
    c.fee_first = static_cast<double>(fee_rec + 1);
    for (int k = 0; k < fees; ++k) {
      auto f = decode<FeeTransaction>(fee_blank);
      f.client_no = c.client_no;
      // The first fee goes to the client's primary timekeeper, the following ones to the others in
      // turn.
      f.tk_no = "00" + std::to_string(1 + (rec + k) % 5);
      f.tr_date = "11" + std::to_string(10 + k % 18) + "26";
      f.bill_flag = k % 7 == 6 ? "1" : "0";
      f.tcode = "00" + std::to_string(1 + k % 9);
      f.entry_kind = "0";
      f.units = 25.0 * (1 + k % 8);
      f.rate = 20000;
      // For k = 0, 25 units at 20000 make 5000, and the extra 500 gives 5500; every fifth fee thus
      // differs from units times rate.
      f.amount = f.units * f.rate / 100 + (k % 5 == 0 ? 500 : 0);
      f.fee_status = "U";
      f.tax_code = "0";
      f.category = "00" + std::to_string(1 + k % 5);
      // fee_rec is not yet raised for this fee, which is record fee_rec + 1, so the next one is
      // fee_rec + 2.
      f.next_fee = k + 1 < fees ? static_cast<double>(fee_rec + 2) : 0;
      fee_run.add(encode(f));
      ++fee_rec;
    }
    c.fee_last = static_cast<double>(fee_rec);
    c.exp_first = static_cast<double>(exp_rec + 1);
    for (int k = 0; k < costs + payments; ++k) {
      auto t = decode<ExpenseTransaction>(exp_blank);
      t.client_no = c.client_no;
      // Stays a November date only while k is at most 20, so costs and payments together may
      // number up to 21.
      t.tr_date = "11" + std::to_string(10 + k) + "26";
      t.bill_flag = "0";
      t.tcode = "005";
      // Costs come first in the chain, then payments, whose type follows the parity of k: with 5
      // costs, k = 5 gives "1" and k = 6 gives "2".
      t.tr_type = k < costs ? "0" : k % 2 ? "1" : "2";
      t.amount = k < costs ? 1500.0 * (k + 1) : 20000;
      t.cost = k < costs ? t.amount - 100 : 0;
      t.tr_status = "U";
      t.tax_code = "0";
      // Only the first payment names a statement, the 0001 of the ledger entry built below.
      t.alloc_ref = k == costs ? "0001" : "0000";
      t.credit_kind = k % 2 ? "A" : "E";
      t.next_tr = k + 1 < costs + payments ? static_cast<double>(exp_rec + 2) : 0;
      exp_run.add(encode(t));
      ++exp_rec;
    }
    c.exp_last = static_cast<double>(exp_rec);
    auto e = decode<BillingEntry>(blank_ledger_entry());
    e.client_no = c.client_no;
    e.entry_date = "103126";
    e.stmt_no = "0001";
    e.fees_billed = e.fees_due = 50000;
    e.finance_billed = e.finance_due = 500;
    ledger_run.add(encode(e));
    // A chain of one entry, so first and last agree; record 1 holds the count, which puts client
    // 1's entry in record 2.
    c.ledger_first = c.ledger_last = static_cast<double>(rec + 1);
    auto p = decode<ProducerRecord>(blank_producer_record());
    p.client_no = c.client_no;
    p.producer_code = c.tk_primary;
    p.billed_a = p.billed_b = p.billed_total = 50000;
    pymt_run.add(encode(p));
    c.pymt_first = c.pymt_last = static_cast<double>(rec);
    write_client(master, rec, c);
  }
  fee_run.write(fee_file, 1);
  exp_run.write(exp_file, 1);
  ledger_run.write(ledger, 2);
  write_header_count(ledger, clients);
  pymt_run.write(pymt, 2);
  write_header_count(pymt, clients);

  RecordFile tcode(names.tcode, TransactionCode::kLength);
  // The record number is the code itself, and the codes used above, 001 to 009, all fall within
  // the ten written here.
  for (int code = 1; code <= settings.transaction_codes; ++code) {
    auto t = decode<TransactionCode>(zeroed(TransactionCode::kLength, {121}));
    t.description = "SERVICES OF CODE " + std::to_string(code);
    tcode.write(code, encode(t));
  }
  RecordFile(names.emplpr, MonthlyProduction::kLength).write_run(1, Record(5 * MonthlyProduction::kLength, 0));
  RecordFile(names.catpr, MonthlyProduction::kLength).write_run(1, Record(5 * MonthlyProduction::kLength, 0));
  RecordFile log(names.log, LogRunRecord::kLength);
  auto run = decode<LogRunRecord>(Record(LogRunRecord::kLength));
  // The same month as the transaction dates set above.
  run.report_period = "11/26";
  write_log(log, run);
}

}  // namespace bw::bench
