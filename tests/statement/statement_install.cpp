// Building the statement installation of a test and running bwstmt on it.
#include "statement_install.h"


#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/client_chains.h"
#include "data/client_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/billto_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/client_index.h"
#include "data/ledger_file.h"
#include "data/statement_texts.h"
#include "data/trust_files.h"
#include "statement/statement_program.h"
#include "support/screen_log.h"
#include "support/station_process.h"

namespace bw::test {

namespace fs = std::filesystem;

namespace {
// Only text fields match, and the value goes into the field's first element. A misspelled name or
// a number field falls through to the throw, so a test stops there instead of running with the
// default option.
void set_option(Client& client, const std::string& field, const std::string& value) {
  for (const auto& f : Client::layout().fields)
    if (f.name == field && f.is_text()) {
      f.text(client, 0) = value;
      return;
    }
  throw std::invalid_argument("no client option " + field);
}
}  // namespace

// Starts with 83 header records of 60 blanks and length 0, which set_header replaces one at a
// time. The data, archive and trust paths all point at the same data folder, and each ends in a
// slash because file names are appended to them directly.
StatementInstall::StatementInstall(int run_mode) : header_(83, {std::string(60, ' '), 0}) {
  settings.run_mode = run_mode;
  settings.today = "031526";
  settings.network_kind = 0;
  settings.data_path = dir_.prefix() + "data/";
  settings.archive_path = dir_.prefix() + "data/";
  settings.trust_path = dir_.prefix() + "data/";
  settings.printer.device = dir_.file("printer.out");
}

void StatementInstall::set_header(int record, const std::string& text, int length) {
  // Record numbers count from 1, so record 1 is element 0; the number must lie between 1 and 83.
  // The length is kept apart from the text so that a test can store one that differs from the
  // text's real size.
  header_[static_cast<std::size_t>(record - 1)] = {text, length < 0 ? static_cast<int>(text.size()) : length};
}

// Nothing is written yet: the add functions only collect fixtures, and write_files turns them into
// files in one go, clients in the order they were added.
void StatementInstall::add_client(const FixtureClient& client) { clients_.push_back(client); }

void StatementInstall::add_timekeeper(int number, const std::string& name, const std::string& initials,
                                      const std::string& level) {
  Timekeeper timekeeper;
  timekeeper.name = name;
  timekeeper.initials = initials;
  timekeeper.level = level;
  // The number becomes the record number in k7empl.dta. If a number is added twice, the later
  // timekeeper wins, because write_reference_files goes through the whole list and overwrites.
  timekeepers_.emplace_back(number, timekeeper);
}

void StatementInstall::add_code(int number, const std::vector<std::string>& lines) { codes_.emplace_back(number, lines); }

void StatementInstall::add_category(int number, const std::string& name) { categories_.emplace_back(number, name); }

std::vector<FeeTransaction> StatementInstall::fee_records() const {
  std::vector<FeeTransaction> records;
  const RecordFile file(data_file("k7fee.dta"), FeeTransaction::kLength, Access::ReadOnly);
  // The count comes from the file's length, so the result includes each record up to the end of
  // the file, whichever client it belongs to; element 0 is record 1.
  for (long long n = 1; n <= file.count_from_length(); ++n) records.push_back(read_fee(file, n));
  return records;
}

std::vector<std::pair<std::string, std::string>> StatementInstall::data_files() const {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "data"))
    files.emplace_back(entry.path().filename().string(), contents("data/" + entry.path().filename().string()));
  // A directory iterator gives its entries in no fixed order. Sorting by name lets a test compare
  // two listings directly, for instance from before and after a run.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {
// Writes the reference files: records not given are blank.
template <class R, class Fill>
void write_numbered(const std::string& path, int count, Fill fill) {
  // Records 1 to `count` are written without gaps, and `fill` changes only those it has a fixture
  // for. A count of 0 writes no record.
  RecordFile file(path, R::kLength);
  for (int n = 1; n <= count; ++n) {
    R record = decode<R>(Record(R::kLength));
    fill(n, record);
    file.write(n, encode(record));
  }
}

// Gives the number of records a reference file needs, 0 for an empty list. Timekeepers 3 and 7
// give 7, so records 1, 2, 4, 5 and 6 are written blank.
int highest(const auto& numbered) {
  int top = 0;
  for (const auto& [number, value] : numbered) top = std::max(top, number);
  return top;
}
}  // namespace

void StatementInstall::write_reference_files() {
  write_numbered<Timekeeper>(data_file("k7empl.dta"), highest(timekeepers_), [&](int n, Timekeeper& t) {
    for (const auto& [number, value] : timekeepers_)
      if (number == n) t = value;
  });
  write_numbered<Category>(data_file("k7cat.dta"), highest(categories_), [&](int n, Category& c) {
    for (const auto& [number, name] : categories_)
      if (number == n) c.name = name;
  });
  RecordFile continuations(data_file("k7tcdesc.dta"), CodeContinuation::kLength);
  // One counter runs across all codes, since their continuation lines share a file. With three
  // lines for code 2 and two for code 5, code 2 starts at continuation 1, which links to 2, and
  // code 5 starts at continuation 3.
  long long next_continuation = 1;
  write_numbered<TransactionCode>(data_file("k7tcode.dta"), highest(codes_), [&](int n, TransactionCode& code) {
    for (const auto& [number, lines] : codes_) {
      // A code without lines keeps its blank record; the check also protects the access to
      // lines[0] below.
      if (number != n || lines.empty()) continue;
      code.description = lines[0];
      code.first_continuation = lines.size() > 1 ? static_cast<double>(next_continuation) : 0;
      for (std::size_t i = 1; i < lines.size(); ++i, ++next_continuation) {
        CodeContinuation line = decode<CodeContinuation>(Record(CodeContinuation::kLength));
        line.text = lines[i];
        // The counter moves on only after this record is written, so the next line's record is one
        // higher. The last line gets 0, which ends the chain.
        line.next_continuation = i + 1 < lines.size() ? static_cast<double>(next_continuation + 1) : 0;
        continuations.write(next_continuation, encode(line));
      }
    }
  });
}

namespace {
// Sets a field of a record by its name: a text field to the value, a number field to the
// value read as a number.
template <class R>
void set_field(R& record, const std::string& name, const std::string& value) {
  // As in set_option, only the first element of a field is set and an unknown name throws. Text
  // that does not start with a number makes std::stod throw when it is meant for a number field.
  for (const auto& f : R::layout().fields)
    if (f.name == name) {
      if (f.is_text()) f.text(record, 0) = value;
      else f.number(record, 0) = std::stod(value);
      return;
    }
  throw std::invalid_argument("no field " + name);
}

// The record of an entry: the blank record with the entry's fields; its own description
// lines go to `descriptions` and are linked from `desc_first`.
template <class R>
R entry_record(const FixtureEntry& entry, Record blank, RecordFile* descriptions) {
  // Fields are applied in the order given on top of the blank record, so an entry overrides the
  // blank's defaults, and the later of two values for the same field wins.
  R record = decode<R>(blank);
  std::vector<std::string> lines;
  for (const auto& [field, value] : entry.fields) {
    if (field == "desc") lines.push_back(value);
    else set_field(record, field, value);
  }
  if (lines.empty()) return record;
  // Ledger and trust entries are built with a null `descriptions`, so a "desc" field in one of
  // them is rejected here instead of being dropped silently.
  if (descriptions == nullptr) throw std::invalid_argument("this entry has no description lines");
  // New lines go after the last record of the description file. If it holds 4 records, an entry
  // with two lines gets records 5 and 6: desc_first is 5, record 5 links to 6, and record 6 has
  // link 0.
  const long long first = descriptions->count_from_length() + 1;
  set_field(record, "desc_first", std::to_string(first));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DescriptionLine line = decode<DescriptionLine>(Record(DescriptionLine::kLength));
    line.text = lines[i];
    line.next_desc = i + 1 < lines.size() ? static_cast<double>(first + static_cast<long long>(i) + 1) : 0;
    descriptions->write(first + static_cast<long long>(i), encode(line));
  }
  return record;
}

// A transaction of the fee or cost file: blank texts and zero numbers, open and untaxed
// unless its fields say otherwise.
template <class R>
Record transaction_blank(const char* status_field) {
  // Each element of an array field is set to zero here, because set_field reaches only the first
  // one.
  R record = decode<R>(Record(R::kLength));
  for (const auto& f : R::layout().fields)
    if (!f.is_text())
      for (int i = 0; i < f.count; ++i) f.number(record, i) = 0;
  // The status field has a different name in the fee and cost records, so the caller passes it in.
  // These defaults go in before the entry's own fields, which can therefore replace them.
  set_field(record, status_field, "P");
  set_field(record, "tax_code", "0");
  return encode(record);
}

// Writes the client's entries of one kind at their records (the n-th entry of the kind
// at record n) and links them in order from the client's chain head.
template <class R>
void write_transactions(const std::vector<FixtureEntry>& entries, FixtureEntry::Kind kind, Client& client,
                        RecordFile& file, RecordFile& descriptions, const char* status_field, double R::*next,
                        double Client::*first, double Client::*last) {
  // `record` counts the entries of this kind for all clients, while `previous` follows this client
  // only. With fees for clients 1, 2 and 1, client 1 owns records 1 and 3: its first is 1, its
  // last is 3, and record 1 links to 3.
  long long record = 0, previous = 0;
  for (const FixtureEntry& entry : entries) {
    if (entry.kind != kind) continue;
    // The count must go up before the client is checked. Otherwise each client would start again
    // at record 1 and overwrite the entries of the others.
    ++record;
    if (entry.client != client.client_no) continue;
    R tr = entry_record<R>(entry, transaction_blank<R>(status_field), &descriptions);
    // Set after the entry's fields, so the record carries the owner's number even if the fields
    // name another.
    set_field(tr, "client_no", std::to_string(entry.client));
    file.write(record, encode(tr));
    if (previous == 0) {
      client.*first = static_cast<double>(record);
    } else {
      // The link to a following entry is not known when a record is first written, so the previous
      // record is read back, given its link and written again.
      R before = decode<R>(file.read(previous));
      before.*next = static_cast<double>(record);
      file.write(previous, encode(before));
    }
    client.*last = static_cast<double>(record);
    previous = record;
  }
}
}  // namespace

// The client's fees, cost transactions, ledger entries and bill-to address.
void StatementInstall::write_entries(Client& client) {
  // The chain heads are set in the `client` object in memory, not on disk, so this must run before
  // the client's record is added to the client file.
  RecordFile fees(data_file("k7fee.dta"), FeeTransaction::kLength);
  RecordFile fee_descriptions(data_file("k7fdesc1.dta"), DescriptionLine::kLength);
  write_transactions<FeeTransaction>(entries_, FixtureEntry::Kind::Fee, client, fees, fee_descriptions, "fee_status",
                                     &FeeTransaction::next_fee, &Client::fee_first, &Client::fee_last);
  RecordFile costs(data_file("k7exp.dta"), ExpenseTransaction::kLength);
  RecordFile cost_descriptions(data_file("k7edesc1.dta"), DescriptionLine::kLength);
  write_transactions<ExpenseTransaction>(entries_, FixtureEntry::Kind::Cost, client, costs, cost_descriptions,
                                         "tr_status", &ExpenseTransaction::next_tr, &Client::exp_first,
                                         &Client::exp_last);
  RecordFile ledger(data_file("k7ledger.dta"), kLedgerEntryLength);
  for (const FixtureEntry& entry : entries_) {
    if (entry.kind != FixtureEntry::Kind::Ledger || entry.client != client.client_no) continue;
    BillingEntry billing = entry_record<BillingEntry>(entry, blank_ledger_entry(), nullptr);
    // The number is assigned after the entry's fields, and append_ledger_entry is given the client
    // along with the finished record.
    billing.client_no = entry.client;
    append_ledger_entry(ledger, client, encode(billing));
  }
  RecordFile billtos(data_file("k7billto.dta"), BillTo::kLength);
  for (const FixtureBillTo& fixture : billtos_) {
    if (fixture.client != client.client_no) continue;
    BillTo billto = decode<BillTo>(Record(BillTo::kLength));
    billto.client_no = fixture.client;
    // Lines beyond what the record can hold are ignored, and missing ones stay blank.
    for (std::size_t i = 0; i < fixture.lines.size() && i < billto.billto_line.size(); ++i)
      billto.billto_line[i] = fixture.lines[i];
    append_billto(billtos, billto, client);
  }
}

void StatementInstall::write_trust_files() {
  if (trust_accounts_.empty()) return;
  RecordFile master(settings.trust_path + "m9mstr.dta", TrustMaster::kLength);
  RecordFile transactions(settings.trust_path + "m9chkdep.dta", TrustTransaction::kLength);
  RecordFile index(settings.trust_path + "m9mstr.key", kIndexRecordLength);
  // Master records in the order given, linked and indexed in account-number order.
  std::vector<std::pair<double, long long>> by_number;
  // Each pair holds the account number and its master record, which follows the order of adding.
  // Accounts 10012 and 10011, added in that order, have records 1 and 2. After sorting, record 2
  // comes first and links to record 1, whose link is 0.
  for (std::size_t i = 0; i < trust_accounts_.size(); ++i)
    by_number.emplace_back(trust_accounts_[i].account, static_cast<long long>(i) + 1);
  std::sort(by_number.begin(), by_number.end());
  std::vector<IndexEntry> entries;
  // Texts blank and numbers 0 unless the entry gives them.
  TrustTransaction blank = decode<TrustTransaction>(Record(TrustTransaction::kLength));
  // A next link of 0 ends a chain, so an account's last transaction needs no further change.
  blank.trust_tr_amount = blank.trust_tr_next = 0;
  const Record blank_tr = encode(blank);
  for (std::size_t k = 0; k < by_number.size(); ++k) {
    const auto [number, record] = by_number[k];
    TrustMaster account = decode<TrustMaster>(Record(TrustMaster::kLength));
    account.trust_account = number;
    // The balance is taken from the fixture as given and is not added up from the transactions.
    account.trust_balance = trust_accounts_[static_cast<std::size_t>(record - 1)].balance;
    account.trust_next = k + 1 < by_number.size() ? static_cast<double>(by_number[k + 1].second) : 0;
    account.trust_first_tr = 0;
    // `own` starts again for each account but counts the trust entries of all accounts, so an
    // entry gets the same record number in every pass. `previous` is this account's last written
    // transaction.
    long long previous = 0, own = 0;
    for (const FixtureEntry& entry : entries_) {
      if (entry.kind != FixtureEntry::Kind::Trust) continue;
      ++own;
      // For trust entries, `client` holds the account number, so it is compared with the account
      // and not with a client.
      if (entry.client != number) continue;
      TrustTransaction tr = entry_record<TrustTransaction>(entry, blank_tr, nullptr);
      transactions.write(own, encode(tr));
      if (previous == 0) {
        account.trust_first_tr = static_cast<double>(own);
      } else {
        TrustTransaction before = decode<TrustTransaction>(transactions.read(previous));
        before.trust_tr_next = static_cast<double>(own);
        transactions.write(previous, encode(before));
      }
      previous = own;
    }
    master.write(record, encode(account));
    // Added while going through the sorted list, so the index entries are in account-number order
    // although the master records need not be.
    entries.push_back({number_key(number), static_cast<double>(record)});
  }
  write_header_count(index, static_cast<long long>(entries.size()));
  write_index_entries(index, 1, entries);
}

std::vector<ExpenseTransaction> StatementInstall::cost_records() const {
  std::vector<ExpenseTransaction> records;
  const RecordFile file(data_file("k7exp.dta"), ExpenseTransaction::kLength, Access::ReadOnly);
  for (long long n = 1; n <= file.count_from_length(); ++n) records.push_back(read_tr(file, n));
  return records;
}

// Takes the record's position in k7client.dta, not the client number.
Client StatementInstall::client_record(long long record) const {
  const RecordFile file(data_file("k7client.dta"), Client::kLength, Access::ReadOnly);
  return read_client(file, record);
}

LogRunRecord StatementInstall::log_record() const {
  const RecordFile file(data_file("k7log.dta"), LogRunRecord::kLength, Access::ReadOnly);
  return read_log<LogRunRecord>(file);
}

// The name is joined to the path as it stands, so a test that changes settings.data_path must keep
// the slash at its end.
std::string StatementInstall::data_file(const std::string& name) const { return settings.data_path + name; }

void StatementInstall::write_files(const std::string& keys) {
  fs::create_directories(dir_.path() / "data");
  settings.save(dir_.file("block.toml"));
  {
    RecordFile header(dir_.file("bwheader.dta"), StatementText::kLength);
    for (std::size_t i = 0; i < header_.size(); ++i) {
      StatementText text;
      text.text = header_[i].first;
      text.length = right_aligned(header_[i].second, 2, '0');
      header.write(static_cast<long long>(i) + 1, encode(text));
    }
  }
  {
    RecordFile levels(data_file("k7level.dta"), LevelName::kLength);
    // Gives each level digit from 1 to 9 a name, "LEVEL 1" to "LEVEL 9".
    for (int n = 1; n <= 9; ++n) {
      LevelName level;
      level.name = "LEVEL " + std::to_string(n);
      levels.write(n, encode(level));
    }
  }
  write_reference_files();
  // The log gets a single blank record, so log_record() shows a blank one until a program writes
  // to it.
  RecordFile(data_file("k7log.dta"), LogRunRecord::kLength).write(1, Record(LogRunRecord::kLength));
  // write_entries opens these files only when there is a client to write. Opening them here covers
  // an installation without clients as well.
  for (const auto& [name, length] : {std::pair{"k7fee.dta", FeeTransaction::kLength},
                                     {"k7fdesc1.dta", DescriptionLine::kLength},
                                     {"k7exp.dta", ExpenseTransaction::kLength},
                                     {"k7edesc1.dta", DescriptionLine::kLength},
                                     {"k7ledger.dta", kLedgerEntryLength}})
    RecordFile(data_file(name), length).close();
  ClientFiles files = ClientFiles::open(settings.data_path);
  for (const FixtureClient& fixture : clients_) {
    Client client = new_client_record(fixture.number, settings.default_options, settings.today);
    client.search_name = fixture.search_name;
    client.name = fixture.name;
    client.work_desc = "MATTER OF " + fixture.name;
    client.tk_primary = fixture.tk_primary;
    client.tk_secondary = fixture.tk_secondary;
    client.opt_frequency = fixture.frequency;
    // The options come after the named members, so an option for the same field, such as
    // "opt_frequency", replaces the value set above.
    for (const auto& [field, value] : fixture.options) set_option(client, field, value);
    // The entries come before add_client so that the client is stored with its chain heads already
    // filled in.
    write_entries(client);
    const long long record = bw::add_client(files, client);
    // A deleted client is first added in full, with its entries, and then removed, so the files
    // have gone through both steps.
    if (fixture.deleted) remove_client(files, record);
  }
  write_trust_files();
  // Removal comes after all the writing, so no later step can bring a file back. Names are
  // relative to the installation folder, so a data file needs its "data/" in front; a name that
  // does not exist is passed over.
  for (const std::string& name : omitted_) fs::remove(dir_.path() / name);
  std::ofstream(dir_.file("keys.txt")) << keys;
  // Clears the log of an earlier run, so that the screens read afterwards belong to the coming
  // one.
  fs::remove(dir_.file("screen.log"));
}

std::vector<std::pair<std::string, std::string>> StatementInstall::data_files_after_setup(const std::string& keys) {
  write_files(keys);
  // Makes the next run() keep these files, so the returned bytes are the state the program starts
  // from. The keys must be given here, since that run() ignores its own.
  written_ = true;
  return data_files();
}

int StatementInstall::run(const std::string& keys) {
  // Once the installation has been written by write() or data_files_after_setup(), `keys` has no
  // effect and the existing keys.txt is used.
  if (!written_) write_files(keys);
  // The empty station name matches the plain file names that write_files uses, such as keys.txt.
  // The process has to finish before its screen log is read.
  const int status = finish_station(start_station(dir_.path(), "bwstmt", ""));
  screens_ = read_screen_log(dir_.file("screen.log"));
  return status;
}

void StatementInstall::write() {
  // The key script is left empty because start() writes one for each station.
  write_files("");
  written_ = true;
}

pid_t StatementInstall::start(const std::string& name, const std::string& keys, const MenuCommon& station) const {
  // The station name is put in front of the file names, so stations sharing the folder do not
  // overwrite each other: "a" gives "ablock.toml" and "akeys.txt". Call write() first, as only
  // these two files are written here.
  station.save(dir_.file(name + "block.toml"));
  std::ofstream(dir_.file(name + "keys.txt")) << keys;
  return start_station(dir_.path(), "bwstmt", name);
}

std::vector<std::vector<std::string>> StatementInstall::screens_of(const std::string& name) const {
  // Reads the log at the time of the call, so wait for the station with finish_station first. The
  // screens are returned directly and do not replace those of screens().
  return read_screen_log(dir_.file(name + "screen.log"));
}

int StatementInstall::run_in_this_process(const std::string& keys) {
  // Unlike run(), this writes the installation each time, even after write() or
  // data_files_after_setup().
  write_files(keys);
  const fs::path previous = fs::current_path();
  // The arguments below are relative file names, so the program must run inside the installation
  // folder. The current folder belongs to the whole process, which is why it is set back after the
  // run.
  fs::current_path(dir_.path());
  std::vector<std::string> arguments = {"bwstmt", "--block", "block.toml", "--keys", "keys.txt",
                                        "--screen-log", "screen.log", "--no-chain"};
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, so that vector must stay unchanged until the
  // program returns. The closing null pointer follows the C convention and is not part of the
  // count passed on.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int status = run_program(static_cast<int>(arguments.size()), argv.data(), "bwstmt", ProgramKind::Billing,
                                 [](ProgramContext& context) {
                                   ClientStatementDriver driver;
                                   return StatementProgram(context, driver).run();
                                 });
  fs::current_path(previous);
  screens_ = read_screen_log(dir_.file("screen.log"));
  return status;
}

std::string StatementInstall::contents(const std::string& name) const {
  // Binary mode keeps line ends and other bytes exactly as stored. A missing file gives an empty
  // string, the same as an empty file.
  std::ifstream in(dir_.file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> StatementInstall::lines(const std::string& name) const {
  std::vector<std::string> result;
  std::istringstream in(contents(name));
  for (std::string line; std::getline(in, line);) {
    // getline removes only the line feed, so the carriage return of a CR LF file is dropped here:
    // "A\r\nB\r\n" gives "A" and "B", with no empty line at the end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.push_back(line);
  }
  return result;
}

bool StatementInstall::any_screen_shows(int row, int column, const std::string& text) const {
  // Screens may differ in their number of rows, so one without this row is skipped. Just as many
  // characters as `text` has are compared, and what follows them on the row does not matter.
  for (const auto& screen : screens_)
    if (row >= 1 && static_cast<std::size_t>(row) <= screen.size() &&
        row_text_part(screen[static_cast<std::size_t>(row - 1)], column, text.size()) == text)
      return true;
  return false;
}

std::string StatementInstall::last_screen_text(int row, int column, std::size_t length) const {
  // Gives an empty string when no screen was logged or the last one has fewer rows. Rows count
  // from 1, so `row` must be at least 1.
  if (screens_.empty() || static_cast<std::size_t>(row) > screens_.back().size()) return "";
  return row_text_part(screens_.back()[static_cast<std::size_t>(row - 1)], column, length);
}

}  // namespace bw::test
