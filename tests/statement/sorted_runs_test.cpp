// The runs of the sort file and the date part of a sort key.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/work_files.h"
#include "statement/section_lines.h"
#include "statement/sorted_runs.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

struct Taken {
  double key;
  long long record;
  int place;
};

std::vector<Taken> all_of(SortedRuns& runs) {
  std::vector<Taken> taken;
  while (const std::optional<SortedRuns::Entry> next = runs.next()) taken.push_back({next->key, next->record, next->place});
  return taken;
}

TEST(SortedRuns, OneRunComesFromMemoryWithThePlaceEachEntryWasGathered) {
  test::TempDir dir;
  RecordFile sort(dir.file("k7sort01.dta"), SortEntry::kLength);
  SortedRuns runs(sort);
  // Records 1000001.. gathered with keys 30, 10, 20: record numbers past a float's digits
  // keep every one.
  runs.add(30, 1000001);
  runs.add(10, 1000002);
  runs.add(20, 1000003);
  EXPECT_EQ(runs.finish(), 3);
  const std::vector<Taken> taken = all_of(runs);
  ASSERT_EQ(taken.size(), 3U);
  EXPECT_EQ(taken[0].record, 1000002);
  EXPECT_EQ(taken[0].place, 1);
  EXPECT_EQ(taken[1].record, 1000003);
  EXPECT_EQ(taken[1].place, 2);
  EXPECT_EQ(taken[2].record, 1000001);
  EXPECT_EQ(taken[2].place, 0);
  EXPECT_EQ(sort.count_from_length(), 0);  // nothing went to the file
}

TEST(SortedRuns, RunsOfTheFileMergeInKeyOrderWithoutPlaces) {
  test::TempDir dir;
  RecordFile sort(dir.file("k7sort01.dta"), SortEntry::kLength);
  SortedRuns runs(sort);
  // 250 entries, keys descending from 250: three runs in the file.
  for (int i = 0; i < 250; ++i) runs.add(250 - i, i + 1);
  EXPECT_EQ(runs.finish(), 250);
  EXPECT_EQ(sort.count_from_length(), 250);
  const std::vector<Taken> taken = all_of(runs);
  ASSERT_EQ(taken.size(), 250U);
  for (int i = 0; i < 250; ++i) {
    EXPECT_EQ(taken[static_cast<std::size_t>(i)].key, i + 1);
    EXPECT_EQ(taken[static_cast<std::size_t>(i)].record, 250 - i);
    EXPECT_EQ(taken[static_cast<std::size_t>(i)].place, -1);
  }
}

TEST(SectionLines, DatedSortKeyReadsTheDateKeyAsANumber) {
  const struct {
    const char* key;
    double expected;
  } table[] = {
      {"1260315", 12603150000.0 + 7},  // a date of the 2000s
      {"0991231", 9912310000.0 + 7},   // of the 1900s
      {"0000000", 7},
      {"1 60315", 10000 + 7},          // a blank ends the number
      {"12603/5", 12603 * 1e4 + 7},    // so does any other character
      {"126031", 126031 * 1e4 + 7},    // a key of another length
  };
  for (const auto& row : table) EXPECT_EQ(dated_sort_key(row.key, 7), row.expected) << row.key;
  EXPECT_EQ(key_text(entry_date_bytes("031526")), "1260315");
  EXPECT_EQ(key_text(entry_date_bytes("1231")), "1  1231");  // a short date is padded with blanks
}

}  // namespace
}  // namespace bw
