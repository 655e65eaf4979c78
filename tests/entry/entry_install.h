// A small installation for the entry programs in a temporary folder, and runs of the real
// bwfee and bwexp on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "data/client_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "shared/menu_common.h"
#include "support/temp_dir.h"

namespace bw::test {

// The clients of the installation, by number.
inline constexpr double kHourly = 100001;   // 100.001 ADAMS: 150.00 an hour; level rates, level 2 at 200.00
inline constexpr double kFlat = 200001;     // 200.001 BAKER: a flat amount of 2500.00
inline constexpr double kNoRate = 300001;   // 300.001 CLARK: no rate at all

class EntryInstall {
 public:
  // Timekeepers 1 SMITH (JS, level 1), 2 JONES (AJ, level 2), 3 unused; categories 1
  // LITIGATION, 2 CORPORATE; codes 1 CONFERENCE, 2 RESEARCH, 3 FILING FEE; the three clients
  // above (records 1-3), fee tax code 0, expense tax code 1, advance tax code 0;
  // client-number format 7.3; today 12/15/26; no locking.
  EntryInstall();

  MenuCommon settings;  // the hand-over block; change it before a run

  std::string data() const { return settings.data_path; }
  std::string file(const std::string& name) const { return dir_.file(name); }
  Client client(long long record) const;
  // The client's entries along its chain, with their description lines.
  std::vector<FeeTransaction> fees(long long client_record) const;
  std::vector<ExpenseTransaction> costs(long long client_record) const;
  std::vector<std::string> fee_description(const FeeTransaction& fee) const;
  std::vector<std::string> cost_description(const ExpenseTransaction& cost) const;
  // Fees written straight into the file and onto the client's chain.
  void add_fees(long long client_record, std::vector<FeeTransaction> fees);

  // Runs `program` with the keys; returns its exit status. `name` tells the runs of
  // several stations apart (their block, keys, screen log and standard error).
  int run(const std::string& program, const std::string& keys, const std::string& name = "");
  // The same in the background, as station `station`; finish_station (support/station_process.h) waits for it.
  pid_t start(const std::string& program, const std::string& keys, const MenuCommon& station, const std::string& name);
  bool shown(int row, int column, const std::string& text, const std::string& name = "") const;
  std::vector<std::string> last_screen(const std::string& name = "") const;
  std::string errors(const std::string& name = "") const;
  // bwdata with `arguments` (and the settings of this installation when `with_settings`);
  // its standard output and error in `out`; the exit status.
  int data_tool(const std::string& arguments, std::string& out, bool with_settings = true) const;
  // Whether `bwdata check` finds the data directory clean; its report in `report`.
  bool data_clean(std::string& report) const { return data_tool("check " + data(), report, false) == 0; }

 private:
  test::TempDir dir_;
};

}  // namespace bw::test
