// CALCAR on one client of 10, 1,000 and 100,000 ledger entries, and the aged-receivables report
// over 10,000 clients of 20 entries, each beside the time to read the same bytes.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "aging/client_aging.h"
#include "data/ledger_file.h"
#include "support/aging_data.h"
#include "tools/aging_report.h"

namespace {

// Each benchmark times either the aging code or bare pread calls over the same generated records,
// so that one time can be set beside the other. data_for and report_directory make their files on
// first use and hand the same ones to later callers, which keeps generation out of the timed
// loops. The rates are counted in ledger entries throughout, so they compare across benchmarks and
// sizes. main removes the directories after the last run.
const bw::bench::AgingData& data_for(long long entries) {
  static std::map<long long, bw::bench::AgingData> cache;
  auto found = cache.find(entries);
  // Only a miss generates files. A std::map leaves its elements in place when others are added, so
  // references returned for one size stay valid after another size is cached.
  if (found == cache.end()) found = cache.emplace(entries, bw::bench::make_aging_data(entries)).first;
  return found->second;
}

const bw::AgingSettings kSettings{{0, 30, 60, 90, 120, 0}, {0, 0.06, 0.05, 0, 0, 0, 0, 0, 0, 0}};

void BM_Calcar(benchmark::State& state) {
  const auto& data = data_for(state.range(0));
  bw::RecordFile ledger(data.dir + "/k7ledger.dta", bw::kLedgerEntryLength);
  bw::RecordFile exp(data.dir + "/k7exp.dta", 65);
  // The scratch copy is a file beside the ledger, opened once before the loop, so the timing
  // covers its use by age_client but not its opening.
  bw::RecordFile work(data.dir + "/k7ledg00.dta", bw::kLedgerEntryLength);
  for (auto _ : state) {
    auto aging = bw::age_client(data.client, kSettings, "040226", ledger, work, exp);
    benchmark::DoNotOptimize(aging);
  }
  // Items are ledger entries: 50 iterations over 1,000 entries count as 50,000.
  state.SetItemsProcessed(state.iterations() * data.ledger_entries);
}

// The same with the scratch copy in memory, as a caller that only reads has it.
void BM_CalcarInMemory(benchmark::State& state) {
  const auto& data = data_for(state.range(0));
  bw::RecordFile ledger(data.dir + "/k7ledger.dta", bw::kLedgerEntryLength, bw::Access::ReadOnly);
  bw::RecordFile exp(data.dir + "/k7exp.dta", 65, bw::Access::ReadOnly);
  // Besides the scratch copy, this differs from BM_Calcar in opening both files read-only and
  // reading them in blocks, so the gap between the two times covers all of these.
  ledger.read_in_blocks();
  exp.read_in_blocks();
  bw::ScratchCopy work;
  for (auto _ : state) {
    auto aging = bw::age_client(data.client, kSettings, "040226", ledger, work, exp);
    benchmark::DoNotOptimize(aging);
  }
  state.SetItemsProcessed(state.iterations() * data.ledger_entries);
}

// The I/O floor: each ledger entry and each pending transaction read once with pread, in
// chain order (the chain is written in file order, so this is every record once).
void BM_PreadFloor(benchmark::State& state) {
  const auto& data = data_for(state.range(0));
  int ledger = open((data.dir + "/k7ledger.dta").c_str(), O_RDONLY);
  int exp = open((data.dir + "/k7exp.dta").c_str(), O_RDONLY);
  char buffer[bw::kLedgerEntryLength];
  for (auto _ : state) {
    // Entries start one record length into the ledger, so i = 0 reads the second slot. The pending
    // transactions start at offset 0, and i = 2 reads at 130.
    for (long long i = 0; i < data.ledger_entries; ++i)
      benchmark::DoNotOptimize(pread(ledger, buffer, sizeof buffer, (i + 1) * bw::kLedgerEntryLength));
    for (long long i = 0; i < data.pending_payments; ++i) benchmark::DoNotOptimize(pread(exp, buffer, 65, i * 65));
  }
  state.SetItemsProcessed(state.iterations() * data.ledger_entries);
  close(ledger);
  close(exp);
}

// The same bytes in one pread per file.
void BM_BulkReadFloor(benchmark::State& state) {
  const auto& data = data_for(state.range(0));
  int ledger = open((data.dir + "/k7ledger.dta").c_str(), O_RDONLY);
  int exp = open((data.dir + "/k7exp.dta").c_str(), O_RDONLY);
  // One record more than the entry count, because this read starts at offset 0 and takes in the
  // slot before the first entry: 10 entries need room for 11 records.
  std::vector<char> buffer(static_cast<std::size_t>(data.ledger_entries + 1) * bw::kLedgerEntryLength);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pread(ledger, buffer.data(), buffer.size(), 0));
    benchmark::DoNotOptimize(pread(exp, buffer.data(), static_cast<std::size_t>(data.pending_payments) * 65, 0));
  }
  state.SetItemsProcessed(state.iterations() * data.ledger_entries);
  close(ledger);
  close(exp);
}

constexpr int kReportClients = 10000, kReportEntries = 20;

const std::string& report_directory() {
  static const std::string dir = bw::bench::make_report_directory(kReportClients, kReportEntries);
  return dir;
}

void BM_AgingReport(benchmark::State& state) {
  const bw::AgingRequest request{report_directory(), "", "040226", "", false};
  for (auto _ : state) {
    // A new stream for each iteration, or the text of earlier reports would pile up in it and each
    // pass would handle more than the last.
    std::ostringstream out;
    bw::write_aging(request, out);
    // str() copies the whole report, so that copy is part of the measured time.
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetItemsProcessed(state.iterations() * kReportClients * kReportEntries);
}

// The I/O floor of the report: every client record and every ledger entry read once with pread.
void BM_AgingReportPreadFloor(benchmark::State& state) {
  int master = open((report_directory() + "/k7client.dta").c_str(), O_RDONLY);
  int ledger = open((report_directory() + "/k7ledger.dta").c_str(), O_RDONLY);
  // The buffer also receives the ledger entries, so a ledger entry must be no longer than a client
  // record.
  char buffer[bw::Client::kLength];
  for (auto _ : state) {
    for (long long c = 0; c < kReportClients; ++c) {
      benchmark::DoNotOptimize(pread(master, buffer, sizeof buffer, c * bw::Client::kLength));
      // A client's entries are taken as one run after the skipped first slot: c = 2 and e = 3 give
      // slot 1 + 40 + 3 = 44.
      for (long long e = 0; e < kReportEntries; ++e)
        benchmark::DoNotOptimize(
            pread(ledger, buffer, bw::kLedgerEntryLength, (1 + c * kReportEntries + e) * bw::kLedgerEntryLength));
    }
  }
  state.SetItemsProcessed(state.iterations() * kReportClients * kReportEntries);
  close(master);
  close(ledger);
}

// Each Arg reaches the benchmark as state.range(0), the entry count handed to data_for.
BENCHMARK(BM_Calcar)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcarInMemory)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreadFloor)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulkReadFloor)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgingReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgingReportPreadFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// BENCHMARK_MAIN would leave no place for the clean-up after the runs, so main is written out.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // These sizes must match the Arg values above; the directory of a size missing here would be
  // left behind.
  for (long long n : {10LL, 1000LL, 100000LL}) std::filesystem::remove_all(data_for(n).dir);
  std::filesystem::remove_all(report_directory());
  return 0;
}
