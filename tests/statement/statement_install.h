// A small statement installation in a temporary folder, and runs of the real bwstmt on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

class StatementInstall {
 public:
  explicit StatementInstall(int run_mode);

  // Settings of the hand-over block; change them before run().
  MenuCommon settings;

  // Record n of bwheader.dta: its text and its stored length (the text's length when
  // `length` is negative). Records not set are written as 60 blanks of length 0.
  void set_header(int record, const std::string& text, int length = -1);
  void add_client(const FixtureClient& client);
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

  TempDir dir_;
  std::vector<std::pair<std::string, int>> header_;
  std::vector<FixtureClient> clients_;
  std::vector<std::string> omitted_;
  std::vector<std::vector<std::string>> screens_;
};

}  // namespace bw::test
