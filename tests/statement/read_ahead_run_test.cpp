// A batch run reads the next clients' records ahead of the one it prints: each statement
// still shows its own client's entries, however the records lie in the files, and a final
// run writes what it writes without it.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "data/file_io.h"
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

// Records read ahead before a lock are not used under it: the run reads them itself.
TEST(ReadAheadRun, EachStatementShowsItsOwnEntriesWhenEveryStatementTakesALock) { expect_own_entries(true); }

// The files as the program opens them, but the client file does not open for reading
// only, as the thread that reads ahead opens it: the run then reads every record itself.
class NoReadingAhead : public PosixFileIo {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) == O_RDONLY && path.ends_with("k7client.dta")) {
      errno = EACCES;
      return -1;
    }
    return PosixFileIo::open(path, flags, mode);
  }
};

// A batch final run over every client in number order, to the report file, that prints
// no more statements after it.
constexpr const char* kBatchFinalKeys =
    "S{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y{Enter}N{Enter}N{Enter}";

// Clients whose number order runs backwards through the file, more than a run reads
// ahead at once, each with open fees that lie among its neighbour's: the final run marks
// each client's fees while the next client's records, among them the marked ones, are
// read ahead. The last client has two matters combined in one statement, printed again as
// the duplicate to its bill-to party from its first matter on, with the second matter's
// records, among them the first's, read ahead; another client's statement is
// printed again as its duplicate; one has a cost and a posted statement for its aging.
void add_final_run_clients(StatementInstall& install) {
  constexpr int kClients = 100, kCombined = 100, kDuplicated = 60, kAged = 75;
  for (int r = 1; r <= kClients; ++r) {
    const int n = kClients + 1 - r;
    std::vector<std::pair<std::string, std::string>> options;
    if (n == kCombined) options.emplace_back("opt_combine", "Y");
    if (n == kCombined || n == kDuplicated) options.emplace_back("opt_bill_to", "D");
    install.add_client({.number = n * 1000.0 + 1,
                        .search_name = "CLIENT" + three_digits(n),
                        .name = "CLIENT " + three_digits(n),
                        .options = options});
    if (n == kCombined)
      install.add_client({.number = n * 1000.0 + 2,
                          .search_name = "CLIENT" + three_digits(n),
                          .name = "CLIENT " + three_digits(n),
                          .options = options});
  }
  for (const int n : {kCombined, kDuplicated}) install.add_billto({n * 1000.0 + 1, {"BILL-TO PARTY", "1 MAIN STREET"}});
  const auto fee = [](double client, const std::string& date, const std::string& text) {
    return FixtureEntry{FixtureEntry::Kind::Fee,
                        client,
                        {{"tr_date", date}, {"units", "100"}, {"amount", "20000"}, {"desc", text}}};
  };
  const std::string dates[] = {"031026", "030926", "030826"};
  for (int n = 1; n <= kClients; n += 2)
    for (const std::string& date : dates)
      for (int m : {n, n + 1}) {
        install.add_entry(fee(m * 1000.0 + 1, date, "CLIENT " + three_digits(m) + " " + date));
        if (m == kCombined) install.add_entry(fee(m * 1000.0 + 2, date, "SECOND MATTER " + date));
      }
  install.add_entry({FixtureEntry::Kind::Cost,
                     kAged * 1000.0 + 1,
                     {{"tr_date", "030526"}, {"tcode", "1"}, {"tr_type", "0"}, {"credit_kind", "E"}, {"amount", "1500"},
                      {"desc", "COURIER"}}});
  install.add_entry(
      {FixtureEntry::Kind::Ledger, kAged * 1000.0 + 1, {{"entry_date", "013126"}, {"fees_due", "30000"}}});
}

// The final run with `network_kind` (1: on a network, where every write-back takes the
// update lock) prints and writes what the same run does that reads every record itself.
void expect_same_as_reading_alone(int network_kind) {
  StatementInstall alone(4);
  alone.settings.network_kind = network_kind;
  add_final_run_clients(alone);
  {
    NoReadingAhead io;
    ScopedFileIo seam(io);
    ASSERT_EQ(alone.run_in_this_process(kBatchFinalKeys), 0) << alone.error_output();
  }
  StatementInstall ahead(4);
  ahead.settings.network_kind = network_kind;
  add_final_run_clients(ahead);
  ASSERT_EQ(ahead.run_in_this_process(kBatchFinalKeys), 0) << ahead.error_output();

  // Every statement marked its entries: none is left open.
  for (const FeeTransaction& entry : ahead.fee_records()) EXPECT_EQ(entry.fee_status, "U") << network_kind;
  EXPECT_EQ(ahead.contents("REPORT00.TXT"), alone.contents("REPORT00.TXT")) << network_kind;
  EXPECT_EQ(ahead.data_files(), alone.data_files()) << network_kind;
}

TEST(ReadAheadRun, AFinalRunWritesAndPrintsWhatItDoesWithoutReadingAhead) { expect_same_as_reading_alone(0); }

TEST(ReadAheadRun, AFinalRunOnANetworkWritesAndPrintsWhatItDoesWithoutReadingAhead) {
  expect_same_as_reading_alone(1);
}

}  // namespace
}  // namespace bw::test
