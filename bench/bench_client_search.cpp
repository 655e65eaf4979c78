// Searches by number and by name over 100,000 clients, with a head-and-tail and with a full index.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>

#include "data/file_io.h"
#include "support/client_generator.h"

namespace bw::bench {
namespace {

// Each timed search takes a random client from the generated list and looks it up by number or by
// the start of its name. run_searches holds the loop the two kinds share: it puts a counting layer
// under the file reads, calls the search it is given, and reports reads and hits as averages per
// search. installation builds one set of files per index fill on first use and keeps it until the
// program ends.
constexpr int kClients = 100000;
constexpr int kMatterDigits = 3;

// Counts the record reads that pass through the file seam.
class CountingFileIo : public PosixFileIo {
 public:
  // The count goes up before the read, so a short or failed read counts too.
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    ++reads;
    return PosixFileIo::pread(fd, buffer, count, offset);
  }
  long long reads = 0;
};

std::filesystem::path new_data_dir(IndexFill fill) {
  // The process id keeps concurrent runs apart, and the suffix keeps the two index fills apart.
  auto dir = std::filesystem::temp_directory_path() /
             ("bw_bench_clients_" + std::to_string(::getpid()) + (fill == IndexFill::Full ? "_full" : "_sparse"));
  std::filesystem::create_directories(dir);
  return dir;
}

// Client files generated once per index fill, removed when the program ends.
struct Installation {
  // Members are initialized in this order, and it matters: the files are written into dir while
  // clients is initialized, and only then can files open them.
  std::filesystem::path dir;
  std::vector<GeneratedClient> clients;
  ClientFiles files;

  explicit Installation(IndexFill fill)
      : dir(new_data_dir(fill)),
        clients(write_client_files(dir.string() + "/", kClients, fill, 7)),
        files(ClientFiles::open(dir.string() + "/")) {}
  ~Installation() {
    // The overload with an error code does not throw when a removal fails, which matters inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

Installation& installation(IndexFill fill) {
  static std::unique_ptr<Installation> sparse, full;
  auto& slot = fill == IndexFill::Full ? full : sparse;
  if (!slot) slot = std::make_unique<Installation>(fill);
  return *slot;
}

template <class Search>
void run_searches(benchmark::State& state, Search search) {
  Installation& inst = installation(static_cast<IndexFill>(state.range(0)));
  // The fixed seed makes both index fills start with the same sequence of picks.
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> pick(0, inst.clients.size() - 1);
  // Put in place only after installation has returned, so reads made while generating the files
  // are not counted. The seam is declared after the counter and so is destroyed before it.
  CountingFileIo counting;
  ScopedFileIo seam(counting);
  long long found = 0;
  for (auto _ : state) found += search(inst, inst.clients[pick(rng)], rng) ? 1 : 0;
  // kAvgIterations divides the total by the iterations: 400 reads in 50 searches show as 8.
  state.counters["reads/search"] = benchmark::Counter(static_cast<double>(counting.reads), benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
  state.SetLabel(state.range(0) == static_cast<int>(IndexFill::Full) ? "full index" : "head and tail");
}

void BM_FindByNumber(benchmark::State& state) {
  run_searches(state, [](Installation& inst, const GeneratedClient& c, std::mt19937&) {
    return find_by_number(inst.files, c.number, kMatterDigits).found;
  });
}

void BM_FindByName(benchmark::State& state) {
  run_searches(state, [](Installation& inst, const GeneratedClient& c, std::mt19937& rng) {
    // A prefix of 3 to 8 characters of a client's search name, as typed at the prompt.
    std::size_t length = std::uniform_int_distribution<std::size_t>(3, 8)(rng);
    std::string prefix = c.search_name.substr(0, length);
    // A short name can leave padding in the prefix: "LEE   " becomes "LEE". With nothing but
    // spaces, npos + 1 is 0 and the prefix becomes empty.
    prefix.erase(prefix.find_last_not_of(' ') + 1);
    return find_by_name(inst.files, prefix).record != 0;
  });
}

const int kSparse = static_cast<int>(IndexFill::HeadAndTail), kFull = static_cast<int>(IndexFill::Full);
// The head-and-tail runs are fixed at 50 searches; with the full index the library chooses the
// count.
BENCHMARK(BM_FindByNumber)->Arg(kSparse)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByNumber)->Arg(kFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByName)->Arg(kSparse)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByName)->Arg(kFull)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw::bench

BENCHMARK_MAIN();
