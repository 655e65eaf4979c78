// A small statement installation in a temporary folder, and runs of the real bwstmt on it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/client_file.h"
#include "data/code_files.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/log_file.h"
#include "shared/menu_common.h"
#include "support/temp_dir.h"

namespace bw::test {

struct FixtureClient {
  double number = 0;  // client x 10^m + matter
  std::string search_name;
  std::string name;
  std::string tk_primary = "001";
  std::string tk_secondary = "001";
  std::string frequency = "M";
  bool deleted = false;
  // Statement options by field name ("opt_combine", "fmt_fee", ...) and their values.
  std::vector<std::pair<std::string, std::string>> options;
};

// An entry of a fixture client's chains: a fee (k7fee.dta), a cost transaction
// (k7exp.dta, payments among them), a posted statement of the ledger (k7ledger.dta) or a
// deposit or disbursement of a trust account (m9chkdep.dta). Fees, cost and trust
// transactions take the records in the order they are added, each kind its own file; a
// client's (or an account's) entries are linked in that order.
struct FixtureEntry {
  enum class Kind { Fee, Cost, Ledger, Trust };
  Kind kind = Kind::Fee;
  double client = 0;  // the client number it belongs to (a trust account's number)
  // Fields of the record by their names, text or number ("tr_date", "amount", "fees_due",
  // ...); "desc" for each line of the entry's own description. Fees and cost transactions
  // are open ("P") with tax code 0 unless given.
  std::vector<std::pair<std::string, std::string>> fields;
};
// A bill-to address of a fixture client: its five lines.
struct FixtureBillTo {
  double client = 0;
  std::vector<std::string> lines;
};

// A trust account of the trust files: its number (client number × 10 + digit) and its
// current balance in cents.
struct FixtureTrustAccount {
  double account = 0;
  double balance = 0;
};

class StatementInstall {
 public:
  explicit StatementInstall(int run_mode);

  // Settings of the hand-over block; change them before run().
  MenuCommon settings;

  // Record n of bwheader.dta: its text and its stored length (the text's length when
  // `length` is negative). Records not set are written as 60 blanks of length 0.
  void set_header(int record, const std::string& text, int length = -1);
  void add_client(const FixtureClient& client);
  // Reference records: timekeeper n (name, initials, level digit), transaction code n with
  // its description lines (the first, then continuation lines), category n.
  void add_timekeeper(int number, const std::string& name, const std::string& initials, const std::string& level);
  void add_code(int number, const std::vector<std::string>& lines);
  void add_category(int number, const std::string& name);
  void add_entry(const FixtureEntry& entry) { entries_.push_back(entry); }
  void add_billto(const FixtureBillTo& billto) { billtos_.push_back(billto); }
  // Trust accounts take the master records in the order they are added; the accounts'
  // chain and the index (which holds every account) run in account-number order. Without
  // any, the trust folder holds no trust files.
  void add_trust_account(const FixtureTrustAccount& account) { trust_accounts_.push_back(account); }
  // The records as the data folder holds them now.
  std::vector<FeeTransaction> fee_records() const;
  std::vector<ExpenseTransaction> cost_records() const;
  Client client_record(long long record) const;
  LogRunRecord log_record() const;
  // Writes the installation for a run with `keys` (run() then uses it as it is) and returns
  // every file of its data folder with its bytes.
  std::vector<std::pair<std::string, std::string>> data_files_after_setup(const std::string& keys);
  // Every file of the data folder with its bytes.
  std::vector<std::pair<std::string, std::string>> data_files() const;
  // A file of the installation (relative to its folder) that the run must do without.
  void omit(const std::string& name) { omitted_.push_back(name); }

  // Writes the block and the files, runs bwstmt with the keys and a screen log, and
  // returns its exit status.
  int run(const std::string& keys);
  // Writes the installation for stations started with start().
  void write();
  // Starts bwstmt as station `name` with its own hand-over block `station` and key script
  // (support/station_process.h); finish_station waits for it.
  pid_t start(const std::string& name, const std::string& keys, const MenuCommon& station) const;
  std::vector<std::vector<std::string>> screens_of(const std::string& name) const;
  // The same run of the statement program inside this process (in the installation folder,
  // with the file seam that is in force), so that a test can inject faults.
  int run_in_this_process(const std::string& keys);

  std::filesystem::path dir() const { return dir_.path(); }
  std::string data_file(const std::string& name) const;
  // The lines of a file in the installation folder without their line ends; empty when missing.
  std::vector<std::string> lines(const std::string& name) const;
  std::string contents(const std::string& name) const;
  const std::vector<std::vector<std::string>>& screens() const { return screens_; }
  // Whether any logged screen shows `text` at row, column (counted from 1).
  bool any_screen_shows(int row, int column, const std::string& text) const;
  // The screen text at row, column of the last logged screen.
  std::string last_screen_text(int row, int column, std::size_t length) const;
  std::string error_output() const { return contents("stderr.txt"); }

 private:
  void write_files(const std::string& keys);
  void write_reference_files();
  void write_entries(Client& client);
  void write_trust_files();

  TempDir dir_;
  std::vector<std::pair<std::string, int>> header_;
  std::vector<FixtureClient> clients_;
  std::vector<FixtureEntry> entries_;
  std::vector<FixtureBillTo> billtos_;
  std::vector<FixtureTrustAccount> trust_accounts_;
  bool written_ = false;
  std::vector<std::pair<int, Timekeeper>> timekeepers_;
  std::vector<std::pair<int, std::vector<std::string>>> codes_;
  std::vector<std::pair<int, std::string>> categories_;
  std::vector<std::string> omitted_;
  std::vector<std::vector<std::string>> screens_;
};

}  // namespace bw::test
