// Stations at work on one data directory at once, round after round: index rebuilds, final
// statements written back, client saves, fees, costs and payments entered, all real processes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/client_chains.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/linked_records.h"
#include "data/text.h"
#include "shared/menu_common.h"
#include "shared/network_lock.h"
#include "support/station_process.h"
#include "support/temp_dir.h"
#include "tools/demo_installation.h"

namespace bw::test {
namespace {

// bwdata reindex on the folder, its output in `log`.
pid_t start_reindex(const std::string& data, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl(BW_BIN_DIR "/bwdata", "bwdata", "reindex", data.c_str(), static_cast<char*>(nullptr));
    ::_exit(101);
  }
  return pid;
}

// What station `station` makes of its client in `round`: round by round its search name
// moves from one end of the name chain to the other.
std::string search_name(int round, int station) { return fmt::format("{}R{:02d}S{}", round % 2 ? 'Z' : 'A', round, station); }
std::string address(int round, int station) { return fmt::format("ROUND {} STATION {}", round, station); }

Client client_numbered(const std::string& data, double number) {
  const ClientFiles files = ClientFiles::open(data, Access::ReadOnly);
  return read_client(files.master, find_by_number(files, number, 3).record);
}

// The entries on the client's chain in `file`, from the head field `first` along `next`.
template <class R>
std::size_t entries_of(const std::string& data, double number, const char* file, double Client::*first, double R::*next) {
  const RecordFile entries(data + file, R::kLength, Access::ReadOnly);
  return walk_linked(entries, client_numbered(data, number).*first, next, file).size();
}
std::size_t fees_of(const std::string& data, double number) {
  return entries_of(data, number, "k7fee.dta", &Client::fee_first, &FeeTransaction::next_fee);
}
std::size_t costs_of(const std::string& data, double number) {
  return entries_of(data, number, "k7exp.dta", &Client::exp_first, &ExpenseTransaction::next_tr);
}

TEST(ConcurrentRuns, RebuildsWriteBacksAndSavesAtOnceLoseNothingAndLeaveTheFilesSound) {
  TempDir dir;
  write_demo_installation(dir.path().string());
  const std::string data = dir.prefix() + "data/";
  // Two clients of the demo with one matter each: each is printed by a final run at one
  // station, and at another its search name (so its place on the name chain and in the
  // rebuilt name index) and its address change, in the same round.
  struct Watched {
    const char* typed;
    double number;
  };
  const Watched clients[] = {{"131.001", 131001}, {"152.001", 152001}};
  // A third gets a fee of 2.00 hours of timekeeper 3 each round at one station, and an
  // expense of 125.00 and a receipt of 500.00 at another.
  const Watched billed = {"173.002", 173002};
  const std::size_t fees_before = fees_of(data, billed.number), costs_before = costs_of(data, billed.number);
  constexpr int kRounds = 8, kRebuilds = 3;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    // Each round's statements carry a date of their own.
    const std::string today = fmt::format("03{:02d}27", round);
    auto station = [&](int number, int run_mode) {
      MenuCommon settings = MenuCommon::load_settings(dir.file("menu.toml"));
      settings.station = number;
      settings.run_mode = run_mode;
      settings.today = today;
      settings.network_kind = 1;
      return settings;
    };
    std::vector<pid_t> programs, rebuilds;
    {
      // Everyone starts while this process holds the update lock, and races for it when it
      // is let go: the statements at their write-back, the client saves, the rebuilds.
      ScopedLock held(kUpdateLock, 1, data);
      for (int i = 0; i < 2; ++i) {
        const std::string statement = fmt::format("statement{}", i), change = fmt::format("change{}", i);
        station(1 + i, 4).save(dir.file(statement + "block.toml"));
        std::ofstream(dir.file(statement + "keys.txt")) << final_run_keys(clients[i].typed);
        programs.push_back(start_station(dir.path(), "bwstmt", statement));
        station(3 + i, 1).save(dir.file(change + "block.toml"));
        std::ofstream(dir.file(change + "keys.txt"))
            << clients[i].typed << "{Enter}{Enter}" << search_name(round, 3 + i) << "{Enter}"
            << address(round, 3 + i) << "{Enter}{Esc}Y{Enter}{Esc}{Enter}";
        programs.push_back(start_station(dir.path(), "bwedclnt", change));
      }
      station(5, 101).save(dir.file("feeblock.toml"));
      std::ofstream(dir.file("feekeys.txt"))
          << billed.typed << "{Enter}{Enter}{Enter}{Enter}3{Enter}{Enter}2{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
          << fmt::format("ROUND {} CONFERENCE", round) << "{Enter}{Enter}Y{Enter}{Esc}{Esc}";
      programs.push_back(start_station(dir.path(), "bwfee", "fee"));
      station(6, 102).save(dir.file("costblock.toml"));
      std::ofstream(dir.file("costkeys.txt"))
          << billed.typed << "{Enter}{Enter}{Enter}0{Enter}{Enter}{Enter}125{Enter}{Enter}{Enter}{Enter}"
          << fmt::format("ROUND {} FILING", round) << "{Enter}{Enter}Y{Enter}"
          << "{Enter}{Enter}0{Enter}1{Enter}500{Enter}{Enter}" << fmt::format("ROUND {} RECEIPT", round)
          << "{Enter}{Enter}Y{Enter}{Esc}{Esc}";
      programs.push_back(start_station(dir.path(), "bwexp", "cost"));
      for (int k = 0; k < kRebuilds; ++k) rebuilds.push_back(start_reindex(data, dir.file(fmt::format("reindex{}.txt", k))));
      const int waiting = static_cast<int>(programs.size() + rebuilds.size());
      ASSERT_EQ(await_waiting(data + "BWLOCK.DTA", waiting), waiting);
    }
    for (pid_t pid : programs) EXPECT_EQ(finish_station(pid), 0);
    for (pid_t pid : rebuilds) EXPECT_EQ(finish_station(pid), 0);

    const CommandOutput check = run_command(BW_BIN_DIR "/bwdata check " + data);
    EXPECT_EQ(check.status, 0) << check.text;
    EXPECT_EQ(check.text, "");
    for (int i = 0; i < 2; ++i) {
      const Client c = client_numbered(data, clients[i].number);
      EXPECT_EQ(c.update_status, today) << clients[i].typed << ": the final statement's write-back was lost";
      EXPECT_EQ(trimmed_right(c.addr1), address(round, 3 + i)) << clients[i].typed << ": the client save was lost";
      EXPECT_EQ(trimmed_right(c.search_name), search_name(round, 3 + i)) << clients[i].typed;
    }
    EXPECT_EQ(fees_of(data, billed.number), fees_before + static_cast<std::size_t>(round)) << "a fee entered was lost";
    EXPECT_EQ(costs_of(data, billed.number), costs_before + 2 * static_cast<std::size_t>(round))
        << "a cost or a payment entered was lost";
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace bw::test
