// Record layer throughput: floating-layout conversion against memcpy, and whole-record
// reads through RecordFile against a plain pread loop over the same file.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "data/client_file.h"
#include "data/float_layouts.h"
#include "data/record_file.h"

namespace {

// Each conversion or read path is set beside a plain counterpart: encoding and decoding amounts
// beside copying them, and reads through RecordFile beside bare pread. amounts starts from a fixed
// seed, so the first group works on equal values. client_file_path writes the client file on its
// first call, ahead of the timed loop, and the read benchmarks share it.
std::vector<double> amounts(std::size_t n) {
  std::mt19937_64 rng(11);
  std::vector<double> values(n);
  // The cast to a signed type comes before the subtraction, since an unsigned result would wrap
  // instead of going negative. A remainder of 5 gives -999,999,995.
  for (auto& v : values) v = static_cast<double>(static_cast<long long>(rng() % 2000000000) - 1000000000);
  return values;
}

constexpr std::size_t kValues = 4096;

void BM_MemcpyBaseline(benchmark::State& state) {
  auto values = amounts(kValues);
  std::vector<std::uint8_t> out(kValues * 8);
  for (auto _ : state) {
    std::memcpy(out.data(), values.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop a copy that the next
    // iteration overwrites.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_EncodeDecodeDouble(benchmark::State& state) {
  auto values = amounts(kValues);
  for (auto _ : state) {
    double sum = 0;
    // Adding up the decoded values makes the one result depend on every conversion, so none can be
    // optimized away.
    for (double v : values) sum += bw::decode_double(bw::encode_double(v));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_EncodeDecodeSingle(benchmark::State& state) {
  auto values = amounts(kValues);
  for (auto _ : state) {
    double sum = 0;
    // The division brings the values within a million either way, and its cost is part of the
    // measured time.
    for (double v : values) sum += bw::decode_single(bw::encode_single(v / 1000));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

// A client master of 20,000 records in the temporary folder, made once.
const std::string& client_file_path() {
  static const std::string path = [] {
    auto file = (std::filesystem::temp_directory_path() / "bench_records.dta").string();
    // The file name is the same in every run, so a file left by an earlier run is removed before
    // the records are written.
    std::filesystem::remove(file);
    bw::RecordFile f(file, bw::Client::kLength);
    for (int i = 1; i <= 20000; ++i) f.write(i, bw::new_client_record(i, "", "010126").raw);
    return file;
  }();
  return path;
}

// Must not exceed the number of records client_file_path writes, or the loops would read past the
// end of the file.
constexpr long long kRecords = 20000;

void BM_PreadBaseline(benchmark::State& state) {
  int fd = ::open(client_file_path().c_str(), O_RDONLY);
  std::vector<std::uint8_t> buffer(bw::Client::kLength);
  for (auto _ : state) {
    for (long long r = 0; r < kRecords; ++r)
      benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), r * bw::Client::kLength));
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RecordFileRead(benchmark::State& state) {
  bw::RecordFile f(client_file_path(), bw::Client::kLength);
  for (auto _ : state) {
    // Records are numbered from 1, as they were written; the pread loop counts from 0 because it
    // multiplies by the record length.
    for (long long r = 1; r <= kRecords; ++r) benchmark::DoNotOptimize(f.read(r));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RecordFileReadAndDecodeClient(benchmark::State& state) {
  bw::RecordFile f(client_file_path(), bw::Client::kLength);
  for (auto _ : state) {
    // The loop matches BM_RecordFileRead except for read_client, so the difference in time is the
    // cost of turning records into Client values.
    for (long long r = 1; r <= kRecords; ++r) benchmark::DoNotOptimize(bw::read_client(f, r));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_EncodeDecodeDouble);
BENCHMARK(BM_EncodeDecodeSingle);
BENCHMARK(BM_PreadBaseline);
BENCHMARK(BM_RecordFileRead);
BENCHMARK(BM_RecordFileReadAndDecodeClient);

}  // namespace

BENCHMARK_MAIN();
