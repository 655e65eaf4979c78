// Building the data directory a final statement run leaves, and reading back what the posting wrote.
#include "posting_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/archive_file.h"
#include "data/chain.h"
#include "data/code_files.h"
#include "data/log_file.h"
#include "support/screen_log.h"

namespace bw::test {

namespace {
// Puts a numeric zero at each listed byte offset of a new record before it is decoded, so a double
// field the caller leaves alone reads as 0 instead of whatever the untouched bytes would decode
// to. The offsets must match the layout of the record type being built.
Record with_zero_doubles(int length, std::initializer_list<int> doubles) {
  Record r(length);
  for (int offset : doubles) r.put_double(offset, 0);
  return r;
}
}  // namespace

// The comma expression creates data/ before ClientFiles::open runs. It has to sit in the
// initializer, because clients_ is built before the constructor body; dir is already usable there
// since it is declared ahead of clients_.
PostingFixture::PostingFixture() : clients_((std::filesystem::create_directories(dir.path() / "data"),
                                             ClientFiles::open(dir.prefix() + "data/"))) {
  std::filesystem::create_directories(dir.path() / "archive");
  // Both paths keep their trailing slash, because data() and archive() append the file name
  // directly.
  settings.data_path = dir.prefix() + "data/";
  settings.archive_path = dir.prefix() + "archive/";
  settings.today = "121526";
  settings.timekeepers = 3;
  settings.categories = 3;
  settings.transaction_codes = 5;
  settings.fiscal_first_month = 1;
  RecordFile tcode(data("k7tcode.dta"), TransactionCode::kLength);
  RecordFile tcdesc(data("k7tcdesc.dta"), CodeContinuation::kLength);
  for (int code = 1; code <= 5; ++code) {
    auto t = decode<TransactionCode>(with_zero_doubles(TransactionCode::kLength, {121}));
    t.description = "CODE " + std::to_string(code) + " FIRST LINE";
    // Code 2 alone points at continuation record 1, written below the loop, so one code has a
    // two-line description and the others have one line.
    if (code == 2) t.first_continuation = 1;
    tcode.write(code, encode(t));
  }
  auto more = decode<CodeContinuation>(with_zero_doubles(CodeContinuation::kLength, {52}));
  more.text = "CODE 2 SECOND LINE";
  tcdesc.write(1, encode(more));
  // The starting count of 7 is what tests measure against: a run that marks one transaction "D"
  // leaves 8, and a run that marks none leaves 7.
  set_log("10/26", 7);
}

// Returns the client's record number, which the other methods take as their handle; it is not the
// client number. The waiting statement's date is kept in update_status, the field that reads
// "UPDATE" once the client is posted.
long long PostingFixture::add_client(double number, const std::string& statement_date) {
  Client c = new_client_record(number, "NNMYS30 Y0S010YNBSNDNNNXX", "010126");
  c.name = "CLIENT/" + std::to_string(static_cast<long long>(number));
  c.search_name = "C" + std::to_string(static_cast<long long>(number));
  c.update_status = statement_date;
  return bw::add_client(clients_, c);
}

Client PostingFixture::client(long long record) const { return read_client(clients_.master, record); }

// Reads the record, applies the change and writes the whole record back. The callback must not
// call add_fee or another method that rewrites the same client, because the copy read here would
// then overwrite that work.
void PostingFixture::change_client(long long record, const std::function<void(Client&)>& change) {
  Client c = client(record);
  change(c);
  write_client(clients_.master, record, c);
}

FeeTransaction PostingFixture::fee(double units, double amount, const std::string& date) const {
  auto f = decode<FeeTransaction>(with_zero_doubles(FeeTransaction::kLength, {0, 23, 31, 41, 52, 60}));
  f.tk_no = "001";
  f.tr_date = date;
  f.bill_flag = "0";
  f.tcode = "001";
  f.entry_kind = "0";
  f.units = units;
  f.amount = amount;
  f.fee_status = "U";
  f.tax_code = "0";
  // Units and money are both in hundredths, so 150 units for 30000 give 30000 * 100 / 150 = 20000,
  // or 200.00 an hour. Zero units give a rate of 0 and avoid the division.
  f.rate = units ? amount * 100 / units : 0;
  f.category = "001";
  return f;
}

ExpenseTransaction PostingFixture::cost(const std::string& type, double amount, const std::string& date) const {
  auto t = decode<ExpenseTransaction>(with_zero_doubles(ExpenseTransaction::kLength, {0, 20, 30, 38, 57}));
  t.tr_date = date;
  t.bill_flag = "0";
  t.tcode = "003";
  t.tr_type = type;
  t.amount = amount;
  t.tr_status = "U";
  t.tax_code = "0";
  t.alloc_ref = "0000";
  t.credit_kind = "E";
  t.cost = amount;
  return t;
}

// The new record number comes from the file length, so it must be taken before the write. The
// client number and the end-of-chain link are overwritten here, which lets one FeeTransaction be
// reused for several clients.
long long PostingFixture::add_fee(long long record, FeeTransaction f) {
  RecordFile file(data("k7fee.dta"), FeeTransaction::kLength);
  Client c = client(record);
  f.client_no = c.client_no;
  f.next_fee = 0;
  const long long n = file.count_from_length() + 1;
  file.write(n, encode(f));
  // Linking changes the chain ends in the local client copy, so write_client has to follow;
  // otherwise the fee would be in the file but not reachable from its client.
  hang_on_chain(file, c.fee_first, c.fee_last, static_cast<double>(n), 52);
  write_client(clients_.master, record, c);
  return n;
}

long long PostingFixture::add_cost(long long record, ExpenseTransaction t) {
  RecordFile file(data("k7exp.dta"), ExpenseTransaction::kLength);
  Client c = client(record);
  t.client_no = c.client_no;
  t.next_tr = 0;
  const long long n = file.count_from_length() + 1;
  file.write(n, encode(t));
  hang_on_chain(file, c.exp_first, c.exp_last, static_cast<double>(n), 30);
  write_client(clients_.master, record, c);
  return n;
}

long long PostingFixture::add_ledger_entry(long long record, const Record& entry) {
  RecordFile ledger(data("k7ledger.dta"), kLedgerEntryLength);
  Client c = client(record);
  // Works on a copy so the caller's entry keeps its own client number. The first entry of a new
  // ledger lands in record 2, because record 1 holds the header count.
  Record e = entry;
  e.put_double(ledger_field::client_no, c.client_no);
  const long long n = append_ledger_entry(ledger, c, e);
  write_client(clients_.master, record, c);
  return n;
}

long long PostingFixture::add_producer(long long record, const std::string& code, double billed_total,
                                       double collected) {
  RecordFile pymt(data("k7pymt.dta"), ProducerRecord::kLength);
  Client c = client(record);
  const long long n = append_producer(pymt, c.client_no, code);
  // Producer numbers do not count the header record, so producer n is stored in record n + 1: the
  // first producer is number 1 in the chain and record 2 in the file.
  auto p = decode<ProducerRecord>(pymt.read(n + 1));
  p.billed_a = p.billed_b = p.billed_total = billed_total;
  p.collected = collected;
  pymt.write(n + 1, encode(p));
  hang_on_chain(pymt, c.pymt_first, c.pymt_last, static_cast<double>(n), 91, 1);
  write_client(clients_.master, record, c);
  return n;
}

void PostingFixture::set_log(const std::string& period, long long posted_count) {
  RecordFile log(data("k7log.dta"), LogRunRecord::kLength);
  auto run = decode<LogRunRecord>(Record(LogRunRecord::kLength));
  run.report_period = period;
  run.run_marker = "";
  run.posted_count = static_cast<double>(posted_count);
  run.rollup_flag = "N";
  write_log(log, run);
}

// Client numbers run from 0 to 999999, and the last code follows settings.timekeepers at the time
// of the call. Both number bounds are inclusive.
UpdateSelection PostingFixture::everything() const {
  UpdateSelection s;
  s.first_code = 1;
  s.last_code = settings.timekeepers;
  s.first_number = 0;
  s.last_number = 999999;
  return s;
}

UpdateRunResult PostingFixture::post(const UpdateSelection& selection) {
  return run_update(settings, selection, {"11", "26", false});
}

UpdateRunResult PostingFixture::post() { return post(everything()); }

std::vector<Linked<BillingEntry>> PostingFixture::ledger(long long record) const {
  RecordFile file(data("k7ledger.dta"), kLedgerEntryLength);
  std::vector<Linked<BillingEntry>> out;
  // Each entry on the chain is decoded as a billing entry, payments included, so the size counts
  // both kinds. For a payment or receipt, read the value's raw record instead of its billing
  // fields.
  walk_ledger(file, client(record).ledger_first,
              [&](long long n, const Record& r) { out.push_back({n, decode<BillingEntry>(r)}); });
  return out;
}

std::vector<Linked<PaymentEntry>> PostingFixture::payments(long long record) const {
  RecordFile file(data("k7ledger.dta"), kLedgerEntryLength);
  std::vector<Linked<PaymentEntry>> out;
  walk_ledger(file, client(record).ledger_first, [&](long long n, const Record& r) {
    if (is_payment_entry(r)) out.push_back({n, decode<PaymentEntry>(r)});
  });
  return out;
}

std::map<std::string, ProducerRecord> PostingFixture::producers(long long record) const {
  RecordFile file(data("k7pymt.dta"), ProducerRecord::kLength);
  std::map<std::string, ProducerRecord> out;
  walk_producers(file, client(record).pymt_first, [&](long long, const ProducerRecord& p) {
    // Trailing blanks are cut from the key, so "FC " is found as "FC", and an all-blank code
    // becomes an empty key because npos + 1 wraps to 0. If a code occurs twice, the later record
    // replaces the earlier.
    out[p.producer_code.substr(0, p.producer_code.find_last_not_of(' ') + 1)] = p;
  });
  return out;
}

std::vector<std::pair<std::string, double>> PostingFixture::allocations(double first) const {
  RecordFile file(data("k7pymalc.dta"), AllocationRecord::kLength);
  std::vector<std::pair<std::string, double>> out;
  walk_allocations(file, first, [&](long long, const AllocationRecord& a) { out.emplace_back(a.alloc_code, a.alloc_amount); });
  return out;
}

MonthlyProduction PostingFixture::monthly(const std::string& name, long long record) const {
  return read_monthly_production(open(name, MonthlyProduction::kLength), record);
}

ProductionTotal PostingFixture::total(const std::string& name, long long record) const {
  return decode<ProductionTotal>(open(name, ProductionTotal::kLength).read(record));
}

std::vector<std::string> PostingFixture::archive(const std::string& name) const {
  RecordFile file(settings.archive_path + name, ArchiveLine::kLength);
  std::vector<std::string> out;
  // Record 1 is the count line, so an archive holding one posted line returns two strings. Each
  // string keeps its closing CR and LF.
  for (long long n = 1; n <= file.count_from_length(); ++n) out.push_back(file.read(n).get_text(0, ArchiveLine::kLength));
  return out;
}

long long PostingFixture::header(const std::string& name) const {
  RecordFile file(data(name), 1);
  // A record length of 1 makes the run of 8 records the first 8 bytes, whatever the file's real
  // record length. A file shorter than that reports 0.
  return static_cast<long long>(file.length() >= 8 ? parse_number(file.read_run(1, 8).get_text(0, 8)) : 0);
}

RecordFile PostingFixture::open(const std::string& name, int length) const { return RecordFile(data(name), length); }

std::map<std::string, std::string> PostingFixture::snapshot() const { return files_in(dir.path()); }

PostingFixture::Output PostingFixture::run_bwupd(const std::string& keys) const {
  settings.save(dir.file("bwmenu00.toml"));
  // The temporary stream closes at the end of this statement, so the keys are on disk before the
  // program starts.
  std::ofstream(dir.file("keys.txt")) << keys;
  // Removes the previous run's log, so screens() cannot return stale screens if the program stops
  // before writing any.
  std::filesystem::remove(dir.file("screen.log"));
  return run_command(std::string(BW_BIN_DIR "/bwupd --no-chain --block ") + dir.file("bwmenu00.toml") + " --keys " +
                     dir.file("keys.txt") + " --screen-log " + dir.file("screen.log"));
}

std::vector<std::vector<std::string>> PostingFixture::screens() const { return read_screen_log(dir.file("screen.log")); }

Record older_statement(const std::string& stmt, double fees_due, double finance_due) {
  auto e = decode<BillingEntry>(blank_ledger_entry());
  e.entry_date = "103126";
  e.stmt_no = stmt;
  // Billed and due start equal, so the statement is wholly unpaid. The client number is filled in
  // later by add_ledger_entry.
  e.fees_billed = e.fees_due = fees_due;
  e.finance_billed = e.finance_due = finance_due;
  return encode(e);
}

void add_posting_clients(PostingFixture& fx, int count) {
  for (int k = 0; k < count; ++k) {
    long long c = fx.add_client(101001 + 1000.0 * k);
    fx.change_client(c, [](Client& cl) {
      cl.stmt_counter = "0001";
      cl.opt_archive = "D";
      cl.pending_exp_tax = 60;
    });
    fx.add_ledger_entry(c, older_statement("0001", 20000, 300));
    fx.add_producer(c, "001", 20000);
    fx.add_fee(c, fx.fee(150, 30000));
    FeeTransaction low = fx.fee(100, 9000);
    low.tk_no = "002";
    // Overrides the rate fee() derived: 100 units at 10000 are worth 10000 but billed at 9000,
    // which leaves a difference of 1000 below the rate.
    low.rate = 10000;
    fx.add_fee(c, low);
    fx.add_cost(c, fx.cost("0", 1000));
    ExpenseTransaction receipt = fx.cost("1", 12000, "111826");
    receipt.alloc_ref = "0001";
    fx.add_cost(c, receipt);
  }
  // With the default count the waiting clients are 101001, 102001 and 103001, and this one is
  // 104001. It lies inside the full range but must not be counted as posted.
  fx.add_client(101001 + 1000.0 * count, "UPDATE");
}

}  // namespace bw::test
