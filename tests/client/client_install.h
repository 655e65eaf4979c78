// A small client installation in a temporary folder, and runs of the real bwedclnt on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "data/client_chains.h"
#include "shared/menu_common.h"
#include "support/temp_dir.h"

namespace bw::test {

// A case name as a test name: its blanks as "_".
inline std::string case_name(std::string name) {
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
}

// Records of a kind with every binary field 0 and every text field blank.
template <class R>
R zeroed(int length) {
  R r = decode<R>(Record(length));
  for (const auto& f : R::layout().fields)
    if (!f.is_text())
      for (int i = 0; i < f.count; ++i) f.number(r, i) = 0;
  return r;
}

class ClientInstall {
 public:
  // Timekeepers 1 "SMITH" (JS), 2 unused ("*"), 3 "JONES" (AJ); categories 1 "LITIGATION",
  // 2 "*OLD"; client-number format 7.3; today 12/15/26; no locking.
  explicit ClientInstall(int run_mode = 1);

  MenuCommon settings;  // the hand-over block; change it before run()

  std::string data() const { return settings.data_path; }
  std::string file(const std::string& name) const { return dir_.file(name); }
  // A client written straight into the files, linked into both chains and indexes.
  long long add(Client client);
  Client client(long long record) const;
  // Client records in use, along a chain from its head.
  std::vector<long long> chain(ClientOrder order) const;
  // Index entries 1 to entry_count as (key, record); number keys as their number.
  std::vector<std::pair<double, long long>> number_index() const;
  std::vector<std::pair<std::string, long long>> name_index() const;
  long long client_count() const;

  // Writes the block, runs bwedclnt with the keys and a screen log, returns its exit status.
  int run(const std::string& keys);
  // The same inside the test's own process, so that the file seam of the test is used.
  int run_in_this_process(const std::string& keys);
  // The same in the background (the station's own block, keys and log, by `name`);
  // `program` may be another program of the package that shares the data folder.
  pid_t start(const std::string& name, const std::string& keys, const MenuCommon& station,
              const std::string& program = "bwedclnt");
  static int finish(pid_t pid);

  // The screens of the last run (or of a named background run).
  std::vector<std::vector<std::string>> screens(const std::string& name = "") const;
  // Whether some logged screen shows `text` at row, column (from 1).
  bool shown(int row, int column, const std::string& text, const std::string& name = "") const;
  // Whether some logged screen shows `text` anywhere.
  bool shown_anywhere(const std::string& text, const std::string& name = "") const;
  // What the program wrote to standard error (of a named background run).
  std::string errors(const std::string& name = "") const;
  // Runs bwdata with `arguments` (the data directory first) and the settings of this
  // installation as --settings; its standard output goes to `out`. Returns its exit status.
  int data_tool(const std::string& arguments, std::string& out) const;

 private:
  void write_block(const std::string& name, const MenuCommon& station) const;
  test::TempDir dir_;
};

}  // namespace bw::test
