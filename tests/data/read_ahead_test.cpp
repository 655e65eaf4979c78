// Runs of records in one transfer, and chain walks through them in any direction.
#include "data/read_ahead.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace bw {
namespace {

// Tests moving several adjacent records in one transfer, and walking a linked chain whose records
// may lie in any order. The run test fixes what happens at the end of the file; the chain test
// needs the walk to return the right record however the links jump.
TEST(ReadAhead, RunsAreCutAtTheEndOfTheFile) {
  test::TempDir dir;
  RecordFile f(dir.file("runs.dta"), 4);
  Record run(12);
  run.put_text(0, 12, "aaaabbbbcccc");
  f.write_run(2, run);
  EXPECT_EQ(f.length(), 16);
  // The 12 bytes filled records 2 to 4, so a request for five records from 3 yields two. A run
  // that starts past the end is empty and not an error, but a write of 5 bytes is refused because
  // it is not a whole number of 4-byte records.
  EXPECT_EQ(f.read_run(3, 5).get_text(0, 8), "bbbbcccc");
  EXPECT_EQ(f.read_run(5, 2).length(), 0);
  EXPECT_THROW(f.write_run(1, Record(5)), IoError);
}

TEST(ReadAhead, ChainsForwardBackwardAndScatteredReadEveryRecordRight) {
  test::TempDir dir;
  RecordFile f(dir.file("chain.dta"), 16);
  const long long n = 2000;
  std::vector<long long> order;
  for (long long i = 1; i <= 700; ++i) order.push_back(i);               // forward
  for (long long i = 1400; i > 700; --i) order.push_back(i);             // backward
  // 7 and 600 share no factor, so k * 7 modulo 600 gives each remainder once: records 1401 to 2000
  // are all visited, without a repeat that would form a loop.
  for (long long k = 0; k < n - 1400; ++k) order.push_back(1401 + (k * 7) % (n - 1400));  // jumping
  for (std::size_t k = 0; k < order.size(); ++k) {
    Record r(16);
    // Each record stores its own number, so the visitor can tell when it is given bytes from
    // another place in a block.
    r.put_double(0, static_cast<double>(order[k]));
    r.put_double(8, k + 1 < order.size() ? static_cast<double>(order[k + 1]) : 0);
    f.write(order[k], r);
  }
  std::vector<long long> seen;
  walk_chain(f, static_cast<double>(order[0]), 0, false, "test chain",
             [](const Record& r) { return r.get_double(8); },
             [&](long long rec, const Record& r) {
               EXPECT_EQ(r.get_double(0), rec);
               seen.push_back(rec);
             });
  EXPECT_EQ(seen, order);
}

}  // namespace
}  // namespace bw
