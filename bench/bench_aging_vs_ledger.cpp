// The aged-receivables report as a user runs it (`bwdata aging DIR --json`, a new process),
// beside the floor of reading the same files once (`cat`, a new process too) and beside
// `ledger balance Receivable` of ledger-cli over the same receivables kept as a journal
// (one transaction per ledger entry, an account per client), when ledger-cli is installed.
// Then the report's peak memory at 1,000, 10,000 and 100,000 clients.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/client_file.h"
#include "data/ledger_file.h"
#include "support/aging_data.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntriesEach = 10;

struct Measured {
  double seconds = 0;
  long peak_kib = 0;
  bool ok = false;
};

// Runs `arguments` as a new process with its output thrown away; its wall time and peak memory.
Measured run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return {};
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {seconds, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The fastest of `times` runs of each command, the commands taken in turn, so that a busy
// spell of the machine falls on all of them alike.
std::vector<Measured> best_of_each(int times, const std::vector<std::vector<std::string>>& commands) {
  std::vector<Measured> best;
  for (const auto& arguments : commands) best.push_back(run(arguments));
  for (int i = 1; i < times; ++i)
    for (std::size_t k = 0; k < commands.size(); ++k) {
      const Measured m = run(commands[k]);
      if (m.ok && m.seconds < best[k].seconds) best[k] = m;
    }
  return best;
}
Measured best_of(int times, const std::vector<std::string>& arguments) {
  return best_of_each(times, std::vector<std::vector<std::string>>{arguments})[0];
}

std::string dollars(double cents) {
  const double whole = std::fabs(cents);
  return fmt::format("{}${}.{:02}", cents < 0 ? "-" : "", static_cast<long long>(whole) / 100,
                     static_cast<long long>(whole) % 100);
}

// The same receivables as a plain-text journal: each ledger entry a transaction between the
// client's receivable account and income (a billing entry, what it still has due) or cash
// (a payment, what is still unapplied).
void write_journal(const std::string& dir, const std::string& journal) {
  std::ofstream out(journal);
  bw::RecordFile master(dir + "/k7client.dta", bw::Client::kLength, bw::Access::ReadOnly);
  bw::RecordFile ledger(dir + "/k7ledger.dta", bw::kLedgerEntryLength, bw::Access::ReadOnly);
  for (long long rec = 1; rec <= master.count_from_length(); ++rec) {
    const bw::Client client = bw::read_client(master, rec);
    bw::walk_ledger(ledger, client.ledger_first, [&](long long, const bw::Record& e) {
      const std::string date = e.get_text(9, 6);
      double due = 0;
      for (int k = 0; k < bw::kDueCount; ++k) due += bw::get_due(e, k);
      const bool payment = bw::is_payment_entry(e);
      out << "20" << date.substr(4, 2) << '/' << date.substr(0, 2) << '/' << date.substr(2, 2)
          << (payment ? " Payment\n" : " Statement ") << (payment ? "" : e.get_text(15, 4) + "\n");
      out << "    Receivable:C" << static_cast<long long>(client.client_no) << "    "
          << dollars(payment ? -due : due) << "\n    " << (payment ? "Cash" : "Income") << "\n\n";
    });
  }
}

std::vector<std::string> files_of(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(dir)) files.push_back(f.path().string());
  return files;
}

bool ledger_installed() { return run({"ledger", "--version"}).ok; }

// A report directory generated in a child process: a process's peak memory counts that of
// the process it was started from, so this one stays small.
std::string generated(int clients, bw::bench::NumberOrder numbers) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  if (::fork() == 0) {
    const std::string dir = bw::bench::make_report_directory(clients, kEntriesEach, numbers);
    (void)!::write(fds[1], dir.data(), dir.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string dir;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) dir.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::wait(nullptr);
  return dir;
}

// The report, the floor and ledger-cli over one data directory: the report and the floor the
// best of fifteen runs each, ledger-cli of three.
void side_by_side(const std::string& bwdata, const std::string& dir, bool with_ledger) {
  std::vector<std::string> cat = {"cat"};
  for (const std::string& f : files_of(dir)) cat.push_back(f);
  run(cat);  // the files in the page cache
  // Each run takes a few hundredths of a second: the best of many stands up to a busy machine.
  const std::vector<Measured> best = best_of_each(15, {{bwdata, "aging", dir, "--date", "040226", "--json"},
                                                       {bwdata, "aging", dir, "--date", "040226"}, cat});
  const Measured &report = best[0], &text = best[1], &floor = best[2];
  if (!report.ok || !text.ok) std::fprintf(stderr, "bwdata aging failed\n");
  std::printf("  bwdata aging --json %8.3f s   ratio to the floor %6.1f\n", report.seconds, report.seconds / floor.seconds);
  std::printf("  bwdata aging        %8.3f s   ratio to the floor %6.1f\n", text.seconds, text.seconds / floor.seconds);
  std::printf("  floor (cat)         %8.3f s\n", floor.seconds);
  if (!with_ledger) return;
  if (!ledger_installed()) {
    std::printf("  ledger balance      not installed (scripts/deps.sh bench installs it); skipped\n");
    return;
  }
  const std::string journal = dir + ".journal";
  if (::fork() == 0) {
    write_journal(dir, journal);
    ::_exit(0);
  }
  ::wait(nullptr);
  const Measured ledger = best_of(3, {"ledger", "-f", journal, "balance", "Receivable"});
  if (!ledger.ok) std::fprintf(stderr, "ledger balance failed\n");
  std::printf("  ledger balance      %8.3f s   bwdata aging --json is %.0f times faster\n", ledger.seconds,
              ledger.seconds / report.seconds);
  fs::remove(journal);
}

}  // namespace

int main() {
  using bw::bench::NumberOrder;
  const std::string bwdata = BWDATA_PATH;
  std::printf("aged receivables of 10,000 clients with %d ledger entries each, each run a new process\n", kEntriesEach);
  std::printf("clients taken on in number order (the file in the order of the number chain):\n");
  std::string dir = generated(10000, NumberOrder::Ascending);
  side_by_side(bwdata, dir, true);
  fs::remove_all(dir);
  std::printf("client numbers in no order in the file (each client's records a jump away):\n");
  dir = generated(10000, NumberOrder::Random);
  side_by_side(bwdata, dir, false);
  fs::remove_all(dir);

  std::printf("peak memory of bwdata aging (--json, and the report)\n");
  for (int clients : {1000, 10000, 100000}) {
    const std::string d = generated(clients, NumberOrder::Ascending);
    const Measured m = run({bwdata, "aging", d, "--date", "040226", "--json"});
    const Measured t = run({bwdata, "aging", d, "--date", "040226"});
    std::printf("  %7d clients: %6.1f MiB (report %6.1f MiB), %.3f s\n", clients, m.peak_kib / 1024.0,
                t.peak_kib / 1024.0, m.seconds);
    fs::remove_all(d);
  }
  return 0;
}
