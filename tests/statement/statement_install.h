// A small statement installation in a temporary folder, and runs of the real bwstmt on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/client_file.h"
#include "data/code_files.h"
#include "data/fee_file.h"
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

// A fee entry of a fixture client; its record follows the fees added before it.
struct FixtureFee {
  double client = 0;  // the client number it belongs to
  std::string tk_no = "1";
  std::string tr_date;  // MMDDYY
  std::string tcode = "0";
  double units = 0;   // hundredths of an hour
  double amount = 0;  // cents
  // Other fields by name ("bill_flag", "entry_kind", "fee_status", "tax_code", "category"),
  // "desc" for each line of the entry's own description.
  std::vector<std::pair<std::string, std::string>> fields;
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
  void add_fee(const FixtureFee& fee) { fees_.push_back(fee); }
  // The fee records as the data folder holds them now.
  std::vector<FeeTransaction> fee_records() const;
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
  void write_fees(Client& client);
  long long fee_record_of(const FixtureFee& fee) const;

  TempDir dir_;
  std::vector<std::pair<std::string, int>> header_;
  std::vector<FixtureClient> clients_;
  std::vector<FixtureFee> fees_;
  bool written_ = false;
  std::vector<std::pair<int, Timekeeper>> timekeepers_;
  std::vector<std::pair<int, std::vector<std::string>>> codes_;
  std::vector<std::pair<int, std::string>> categories_;
  std::vector<std::string> omitted_;
  std::vector<std::vector<std::string>> screens_;
};

}  // namespace bw::test
