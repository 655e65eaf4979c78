// Two stations on one data directory: real bwedclnt processes sharing the update lock.

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client_install.h"
#include "support/command.h"
#include "data/ledger_file.h"
#include "data/text.h"
#include "data/producer_file.h"
#include "support/station_process.h"
#include "shared/network_lock.h"

namespace bw::test {
namespace {

constexpr const char* kSave = "{Esc}Y{Enter}";
constexpr const char* kLeave = "{Esc}{Enter}";

MenuCommon station(const ClientInstall& install, int number) {
  MenuCommon settings = install.settings;
  settings.station = number;
  settings.network_kind = 1;
  return settings;
}

// Waits (up to 20 seconds) until `stations` wait for the update lock; returns how many do.
int await_waiting(const ClientInstall& install, int stations) {
  return test::await_waiting(install.data() + "BWLOCK.DTA", stations);
}

bool data_check_clean(const ClientInstall& install, std::string& report) {
  const test::CommandOutput check = test::run_command(std::string(BW_BIN_DIR "/bwdata check ") + install.data());
  report += check.text;
  return check.status == 0;
}

TEST(TwoStations, TheSameNewNumberIsSavedOnceAndTheOtherStationIsWarned) {
  ClientInstall install;
  pid_t first = 0, second = 0;
  {
    // Both stations reach their save while this process holds the lock, so each has
    // found the number free at its prompt.
    ScopedLock held(1, 1, install.data());
    first = install.start("one", "500.001{Enter}FIRST{Enter}" + std::string(kSave) + "OK{Enter}" + kLeave,
                          station(install, 1));
    second = install.start("two", "500.001{Enter}SECOND{Enter}" + std::string(kSave) + "OK{Enter}" + kLeave,
                           station(install, 2));
    ASSERT_EQ(await_waiting(install, 2), 2);
  }
  EXPECT_EQ(ClientInstall::finish(first), 0);
  EXPECT_EQ(ClientInstall::finish(second), 0);

  const std::string warning = " *** DUPLICATE CLIENT NUMBER: 500.001 ***";
  const bool first_warned = install.shown(4, 9, warning, "one"), second_warned = install.shown(4, 9, warning, "two");
  EXPECT_NE(first_warned, second_warned) << "exactly one station is warned";
  const std::string warned = first_warned ? "one" : "two";
  EXPECT_TRUE(install.shown(6, 10, "Another terminal has just added this same number.  Your entry", warned));
  EXPECT_TRUE(install.shown(7, 10, "has been ignored.", warned));
  EXPECT_TRUE(install.shown(10, 1, "ENTER 'OK' TO CONTINUE...", warned));

  EXPECT_EQ(install.client_count(), 1);
  EXPECT_EQ(install.client(1).name.substr(0, 6), first_warned ? "SECOND" : "FIRST ");
  EXPECT_EQ(install.chain(ClientOrder::Number), (std::vector<long long>{1}));
  std::string report;
  EXPECT_TRUE(data_check_clean(install, report)) << report;
}

TEST(TwoStations, AChangeToAClientDeletedMeanwhileIsNotSaved) {
  ClientInstall install;
  for (double number : {100001.0, 200001.0}) {
    Client c = new_client_record(number, install.settings.default_options, "010126");
    c.name = "CLIENT";
    c.search_name = number == 100001 ? "AAA" : "BBB";
    install.add(c);
  }
  pid_t changing = 0;
  {
    ScopedLock held(1, 1, install.data());
    changing = install.start("one", "100.001{Enter}CHANGED{Enter}" + std::string(kSave) + "{Enter}" + kLeave,
                             station(install, 1));
    ASSERT_EQ(await_waiting(install, 1), 1);
    ClientFiles files = ClientFiles::open(install.data());
    remove_client(files, 1);  // another station deletes it while this one waits to save
  }
  EXPECT_EQ(ClientInstall::finish(changing), 0);
  EXPECT_TRUE(install.shown(20, 1, "CLIENT 100.001 WAS DELETED AT ANOTHER TERMINAL; YOUR CHANGES WERE NOT SAVED", "one"));
  EXPECT_EQ(install.client(1).tk_primary, "000");
  EXPECT_EQ(install.client(1).name.substr(0, 7), "CLIENT ");
  std::string report;
  EXPECT_TRUE(data_check_clean(install, report)) << report;
}

TEST(TwoStations, AFinalStatementWrittenBackMeanwhileStaysAfterASave) {
  ClientInstall install;
  Client c = new_client_record(100001.0, install.settings.default_options, "010126");
  c.name = "CLIENT";
  c.search_name = "AAA";
  install.add(c);
  pid_t changing = 0;
  {
    ScopedLock held(1, 1, install.data());
    changing = install.start("one", "100.001{Enter}{Enter}{Enter}NEW ADDRESS{Enter}" + std::string(kSave) + kLeave,
                             station(install, 1));
    ASSERT_EQ(await_waiting(install, 1), 1);
    // A final statement run at another station writes its figures back while this one
    // waits to save the client it loaded before.
    RecordFile clients(install.data() + "k7client.dta", Client::kLength);
    Client printed = read_client(clients, 1);
    printed.update_status = "121526";
    printed.pending_exp_tax = 600;
    printed.pending_finance = 150;
    write_client(clients, 1, printed);
  }
  EXPECT_EQ(ClientInstall::finish(changing), 0);
  const Client saved = install.client(1);
  EXPECT_EQ(saved.addr1.substr(0, 11), "NEW ADDRESS");
  EXPECT_EQ(saved.update_status, "121526");
  EXPECT_EQ(saved.pending_exp_tax, 600);
  EXPECT_EQ(saved.pending_finance, 150);
}

TEST(TwoStations, ChangesToDifferentClientsAtOnceAllLand) {
  ClientInstall install;
  for (auto [number, search] : {std::pair{100001.0, "S100"}, {150001.0, "S150"}, {200001.0, "S200"}}) {
    Client c = new_client_record(number, install.settings.default_options, "010126");
    c.name = std::string("CLIENT ") + search;
    c.search_name = search;
    install.add(c);
  }
  // Each station moves its client along the name chain again and again, past the other's.
  constexpr int kRounds = 25;
  auto script = [&](const char* number, int station_number) {
    std::string keys;
    for (int k = 1; k <= kRounds; ++k)
      keys += fmt::format("{}{{Enter}}{{Enter}}S{}{:02d}{{Enter}}{}", number, station_number, k, kSave);
    return keys + kLeave;
  };
  const pid_t one = install.start("one", script("100.001", 1), station(install, 1));
  const pid_t two = install.start("two", script("200.001", 2), station(install, 2));
  EXPECT_EQ(ClientInstall::finish(one), 0);
  EXPECT_EQ(ClientInstall::finish(two), 0);

  std::string report;
  EXPECT_TRUE(data_check_clean(install, report)) << report;
  EXPECT_EQ(install.client(1).search_name, fmt::format("S1{:02d}    ", kRounds));
  EXPECT_EQ(install.client(3).search_name, fmt::format("S2{:02d}    ", kRounds));
  EXPECT_EQ(install.client(1).name.substr(0, 11), "CLIENT S100");
  EXPECT_EQ(install.client(3).name.substr(0, 11), "CLIENT S200");
  // S125 < S150 < S225 by name; 100 < 150 < 200 by number.
  EXPECT_EQ(install.chain(ClientOrder::Name), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(install.chain(ClientOrder::Number), (std::vector<long long>{1, 2, 3}));
}

TEST(TwoStations, OpeningBalancesOfNewClientsAtOnceEachGetTheirOwnRecords) {
  ClientInstall install;
  constexpr int kClients = 12;
  auto script = [&](int first_client) {
    std::string keys;
    for (int k = 0; k < kClients; ++k)
      keys += fmt::format("{}.001{{Enter}}NEW {}{{Enter}}{{PgDn}}{{Enter}}{{Enter}}{{Enter}}{}{{Enter}}{}",
                          first_client + k, first_client + k, k + 1, kSave);
    return keys + kLeave;
  };
  const pid_t one = install.start("one", script(300), station(install, 1));
  const pid_t two = install.start("two", script(400), station(install, 2));
  EXPECT_EQ(ClientInstall::finish(one), 0);
  EXPECT_EQ(ClientInstall::finish(two), 0);

  std::string report;
  EXPECT_TRUE(data_check_clean(install, report)) << report;
  RecordFile ledger(install.data() + "k7ledger.dta", kLedgerEntryLength);
  RecordFile pymt(install.data() + "k7pymt.dta", ProducerRecord::kLength);
  EXPECT_EQ(header_count(ledger), 2 * kClients);
  EXPECT_EQ(header_count(pymt), 2 * kClients);
  // Client 3nn.001 and 4nn.001 owe nn - 299 (or nn - 399) whole units in fees.
  for (long long record : install.chain(ClientOrder::Number)) {
    const Client c = install.client(record);
    const double fees = (static_cast<long long>(c.client_no) / 1000 % 100 + 1) * 100.0;
    ASSERT_GT(c.ledger_first, 0);
    EXPECT_EQ(c.ledger_first, c.ledger_last);
    const auto entry = decode<BillingEntry>(ledger.read(static_cast<long long>(c.ledger_first)));
    EXPECT_EQ(entry.client_no, c.client_no);
    EXPECT_EQ(entry.fees_due, fees) << c.client_no;
    const auto producer = decode<ProducerRecord>(pymt.read(static_cast<long long>(c.pymt_first) + 1));
    EXPECT_EQ(producer.client_no, c.client_no);
    EXPECT_EQ(producer.billed_total, fees);
  }
}

// The name of client k.001 in the search test: two letters that put the name chain in
// another order than the number chain, then the number.
std::string searched_name(int k) {
  return fmt::format("{}{}, {}", static_cast<char>('A' + k * 7 % 26), static_cast<char>('A' + k * 11 % 26), k);
}

TEST(TwoStations, SearchesWhileAnotherStationAddsClientsSeeTheChainsBeforeOrAfterEachAdd) {
  ClientInstall install;
  // Clients 100.001, 110.001, ... 390.001 are on file; the other station adds every number
  // between them, each linked in beside a client the searches go past.
  constexpr int kFirst = 100, kLast = 390;
  for (int k = kFirst; k <= kLast; k += 10) {
    Client c = new_client_record(k * 1000 + 1, install.settings.default_options, "010126");
    c.name = searched_name(k);
    c.search_name = searched_name(k).substr(0, 8);
    install.add(c);
  }
  std::string adds;
  for (int k = kFirst; k <= kLast; ++k)
    if (k % 10 != 0) adds += fmt::format("{}.001{{Enter}}{}{{Enter}}{}", k, searched_name(k), kSave);
  // In display mode: a number searched, shown and left; three steps along the number chain
  // and the client reached chosen; a name searched (its first two letters) and chosen.
  std::string searches;
  for (int round = 0; round < 60; ++round)
    for (int k = kFirst + 10; k < kLast; k += 40)
      searches += fmt::format("{}.001{{Enter}}{{Esc}}{{F4}}{{F4}}{{F3}}{{Enter}}{{Esc}}{}{{Enter}}{{Enter}}{{Esc}}", k,
                              searched_name(k).substr(0, 2));
  MenuCommon display = station(install, 2);
  display.run_mode = 2;
  const pid_t adding = install.start("adding", adds + kLeave, station(install, 1));
  const pid_t searching = install.start("searching", searches + kLeave, display);
  EXPECT_EQ(ClientInstall::finish(searching), 0) << install.errors("searching");
  EXPECT_EQ(ClientInstall::finish(adding), 0) << install.errors("adding");

  // Every client shown is the one its number names, and every search found one.
  int shown = 0;
  for (const auto& screen : install.screens("searching")) {
    for (const std::string& row : screen)
      for (const char* refusal : {"ERROR #", "END OF SEARCH", "NOT ON FILE"})
        ASSERT_EQ(row.find(refusal), std::string::npos) << row;
    const std::string name = trimmed(screen[3].substr(20, 50));
    if (name.empty()) continue;
    // The number found by a step or a name stands at column 36; a typed one at column 21.
    std::string number = trimmed(screen[2].substr(35, 12));
    if (number.empty()) number = trimmed(screen[2].substr(20, 12));
    ASSERT_TRUE(number.ends_with(".001")) << screen[2];
    EXPECT_EQ(name, searched_name(std::stoi(number))) << number;
    ++shown;
  }
  EXPECT_GT(shown, 0);
  std::string report;
  EXPECT_TRUE(data_check_clean(install, report)) << report;
  EXPECT_EQ(install.client_count(), kLast - kFirst + 1);
}

}  // namespace
}  // namespace bw::test
