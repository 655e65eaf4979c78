// Two stations entering fees for the same client at once: real bwfee processes on one data
// directory, each append made under the update lock.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "data/text.h"
#include "entry_install.h"
#include "shared/network_lock.h"
#include "support/station_process.h"

namespace bw::test {
namespace {

TEST(TwoStations, EnteringFeesForTheSameClientAtOnceLosesNone) {
  EntryInstall install;
  constexpr int kEntries = 15;
  auto script = [&](int station) {
    std::string keys = "100.001{Enter}";
    for (int k = 1; k <= kEntries; ++k)
      keys += fmt::format("{{Enter}}{{Enter}}{{Enter}}1{{Enter}}{{Enter}}{}{{Enter}}{{Enter}}{{Enter}}"
                          "{{Enter}}{{Enter}}{{Enter}}STATION {} ENTRY {}{{Enter}}{{Enter}}Y{{Enter}}",
                          station, station, k);
    return keys + "{Esc}{Esc}";
  };
  std::vector<pid_t> stations;
  {
    // Both stations reach their first save while this process holds the lock, so the
    // entries of the two runs go in side by side from then on.
    ScopedLock held(1, 1, install.data());
    for (int n = 1; n <= 2; ++n) {
      MenuCommon station = install.settings;
      station.station = n;
      station.network_kind = 1;
      stations.push_back(install.start("bwfee", script(n), station, fmt::format("s{}", n)));
    }
    ASSERT_EQ(await_waiting(install.data() + "BWLOCK.DTA", 2), 2);
  }
  for (int n = 1; n <= 2; ++n)
    EXPECT_EQ(finish_station(stations[static_cast<std::size_t>(n - 1)]), 0) << install.errors(fmt::format("s{}", n));

  std::set<std::string> entered;
  for (const FeeTransaction& f : install.fees(1)) {
    const std::vector<std::string> lines = install.fee_description(f);
    ASSERT_EQ(lines.size(), 1u);
    entered.insert(trimmed(lines.front()));
    const std::string station = trimmed(lines.front()).substr(8, 1);
    EXPECT_EQ(f.units, station == "1" ? 100 : 200);  // each record whole: its hours are its station's
  }
  EXPECT_EQ(install.fees(1).size(), 2u * kEntries);
  EXPECT_EQ(entered.size(), 2u * kEntries);
  std::string report;
  EXPECT_TRUE(install.data_clean(report)) << report;
}

}  // namespace
}  // namespace bw::test
