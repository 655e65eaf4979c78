// A batch draft run reads the next clients' records ahead of the one it prints: each
// statement still shows its own client's entries, however the records lie in the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement_install.h"

namespace bw::test {
namespace {

// A batch draft run over every client in number order, to the report file, that prints
// no more statements after it.
constexpr const char* kBatchDraftKeys =
    "S{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y{Enter}N{Enter}N{Enter}";

std::string three_digits(int n) { return std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n); }

// Clients whose number order runs backwards through the file, more of them than a run
// reads ahead at once, each with three entries that lie among its neighbour's, and one
// client with a long run of entries of its own; one client in the middle is deleted. The
// report shows each entry's own line under its client, client after client in number
// order, the deleted client's nowhere. With `trust_lock`, the installation is on a
// network and every statement's trust section takes a lock.
void expect_own_entries(bool trust_lock) {
  constexpr int kClients = 150, kInterleaved = 3, kLongRun = 150, kLongClient = 7, kDeletedClient = 23;
  StatementInstall install(3);
  std::vector<std::pair<std::string, std::string>> options;
  if (trust_lock) {
    install.settings.network_kind = 1;
    install.settings.trust_installed = "Y";
    options.emplace_back("opt_trust", "D");
    install.add_trust_account({10011, 5000});
  }
  // Record r holds client number (151 - r) x 1000 + 1, named CLIENT 151 - r.
  for (int r = 1; r <= kClients; ++r) {
    const int n = kClients + 1 - r;
    install.add_client({.number = n * 1000.0 + 1,
                        .search_name = "CLIENT" + three_digits(n),
                        .name = "CLIENT " + three_digits(n),
                        .deleted = n == kDeletedClient,
                        .options = options});
  }
  const auto fee = [](int n, const std::string& date, const std::string& text) {
    return FixtureEntry{FixtureEntry::Kind::Fee,
                        n * 1000.0 + 1,
                        {{"tr_date", date}, {"units", "100"}, {"amount", "20000"}, {"desc", text}}};
  };
  // Clients 1 and 2 take turns, then 3 and 4, and so on; each later entry of a client is
  // dated a day earlier (from March 10), so a statement prints its entries' lines last
  // first. The long run is dated March 2.
  const std::string dates[kInterleaved] = {"031026", "030926", "030826"};
  for (int n = 1; n <= kClients; n += 2)
    for (int e = 0; e < kInterleaved; ++e)
      for (int m : {n, n + 1})
        install.add_entry(fee(m, dates[e], "CLIENT " + three_digits(m) + " ENTRY " + std::to_string(e)));
  for (int e = 0; e < kLongRun; ++e) install.add_entry(fee(kLongClient, "030226", "LONG RUN " + std::to_string(e)));
  ASSERT_EQ(install.run(kBatchDraftKeys), 0) << trust_lock << ": " << install.error_output();

  std::vector<std::string> expected;
  for (int n = 1; n <= kClients; ++n) {
    if (n == kDeletedClient) continue;
    if (n == kLongClient)
      for (int e = 0; e < kLongRun; ++e) expected.push_back("LONG RUN " + std::to_string(e));
    for (int e = kInterleaved - 1; e >= 0; --e)
      expected.push_back("CLIENT " + three_digits(n) + " ENTRY " + std::to_string(e));
  }
  std::vector<std::string> printed;
  for (const std::string& line : install.lines("REPORT00.TXT")) {
    std::size_t at = line.find("LONG RUN ");
    if (at == std::string::npos && line.find(" ENTRY ") != std::string::npos) at = line.find("CLIENT ");
    if (at == std::string::npos) continue;
    std::string text = line.substr(at);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    printed.push_back(text);
  }
  EXPECT_EQ(printed, expected) << trust_lock;
}

TEST(ReadAheadRun, EachStatementShowsItsOwnEntriesWhereverTheRecordsLie) { expect_own_entries(false); }

// Records read ahead before a lock are not used under it; the run goes on reading the
// clients after it ahead.
TEST(ReadAheadRun, EachStatementShowsItsOwnEntriesWhenEveryStatementTakesALock) { expect_own_entries(true); }

}  // namespace
}  // namespace bw::test
