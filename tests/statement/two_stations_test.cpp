// Two stations printing final statements on one data directory: real bwstmt processes
// sharing the update lock.
#include <tuple>

#include <gtest/gtest.h>

#include "data/text.h"
#include "shared/network_lock.h"
#include "statement_install.h"
#include "support/station_process.h"

namespace bw::test {
namespace {

// Clients 1.001 and 2.001, each with a taxed expense (6 % of 100.00 and of 200.00).
void add_clients(StatementInstall& install) {
  install.settings.expense_tax = "Y";
  // The order matters: ADAMS becomes client record 1 and BAKER record 2, and the tests read them
  // back by these numbers. The amounts are in cents, so the 6 % tax comes to 600 and 1200.
  for (auto [number, search, cents] : {std::tuple{1001.0, "ADAMS", "10000"}, {2001.0, "BAKER", "20000"}}) {
    install.add_client({number, search, std::string(search) + ", CLIENT", "001", "001", "M", false,
                        {{"fmt_expense", "Y"}}});
    install.add_entry({FixtureEntry::Kind::Cost,
                       number,
                       {{"tr_date", "030226"}, {"tcode", "1"}, {"tr_type", "0"}, {"credit_kind", "E"},
                        {"amount", cents}, {"tax_code", "1"}}});
  }
  // The stations are processes of their own and see only what is on disk, so this has to come
  // before the first start.
  install.write();
}

MenuCommon station(const StatementInstall& install, int number) {
  // A copy, so the stations share the data path and all other settings and differ in their number.
  MenuCommon settings = install.settings;
  settings.station = number;
  settings.network_kind = 1;
  return settings;
}

void expect_written_back(const Client& client, double expense_tax) {
  EXPECT_EQ(client.update_status, "031526");
  EXPECT_EQ(client.pending_exp_tax, expense_tax);
  EXPECT_EQ(client.pending_fee_tax, 0);
  EXPECT_EQ(client.pending_finance, 0);
}

TEST(TwoStations, FinalRunsOneAfterTheOtherBothStayWrittenBack) {
  StatementInstall install(4);
  add_clients(install);
  // finish_station waits for the process to end, so the second station starts only after the first
  // has written everything back.
  EXPECT_EQ(finish_station(install.start("one", final_run_keys("1.001"), station(install, 1))), 0);
  EXPECT_EQ(finish_station(install.start("two", final_run_keys("2.001"), station(install, 2))), 0);

  expect_written_back(install.client_record(1), 600);
  expect_written_back(install.client_record(2), 1200);
  EXPECT_EQ(install.log_record().rollup_flag, "N");
  for (const ExpenseTransaction& tr : install.cost_records()) EXPECT_EQ(tr.tr_status, "U");
  EXPECT_FALSE(install.lines("REPORT01.TXT").empty());
  EXPECT_FALSE(install.lines("REPORT02.TXT").empty());
}

TEST(TwoStations, FinalRunsAtOnceKeepWhatAnotherStationChangedMeanwhile) {
  StatementInstall install(4);
  add_clients(install);
  pid_t one = 0, two = 0;
  {
    // Both stations reach their write-back while this process holds the update lock, so
    // each read its client before the change below.
    ScopedLock held(1, 1, install.settings.data_path);
    one = install.start("one", final_run_keys("1.001"), station(install, 1));
    two = install.start("two", final_run_keys("2.001"), station(install, 2));
    // If fewer than two stations were waiting, one might read its client after the change below,
    // and the test would prove nothing; so it stops here.
    ASSERT_EQ(await_waiting(install.data_file("BWLOCK.DTA"), 2), 2);
    // Another station changes both clients' addresses meanwhile.
    RecordFile clients(install.data_file("k7client.dta"), Client::kLength);
    for (long long record : {1LL, 2LL}) {
      Client client = read_client(clients, record);
      client.addr1 = "CHANGED AT STATION 3";
      write_client(clients, record, client);
    }
  }
  // Must stand after the block: the stations wait for the lock that `held` gives up at its closing
  // brace, so waiting for them inside would never end.
  EXPECT_EQ(finish_station(one), 0);
  EXPECT_EQ(finish_station(two), 0);

  for (long long record : {1LL, 2LL}) {
    const Client client = install.client_record(record);
    // The tax shows that the station wrote its own results, the address that it did not put back
    // the whole client as it had read it earlier.
    expect_written_back(client, record == 1 ? 600 : 1200);
    EXPECT_EQ(trimmed_right(client.addr1), "CHANGED AT STATION 3");
  }
  EXPECT_EQ(install.log_record().rollup_flag, "N");
}

}  // namespace
}  // namespace bw::test
