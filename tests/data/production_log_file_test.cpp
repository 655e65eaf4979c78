// Production and log records: month slots, code and category records, log bytes kept.
#include "data/log_file.h"
#include "data/production_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace bw {
namespace {

// Checks that production and log records can be read, changed and written back without disturbing
// bytes the program does not name. A monthly record is twelve slots of 60 bytes, and the tests
// compare the whole record with one patched by hand at computed offsets. Code and category totals
// have no links: their record number is worked out from two indexes and a row width. The log file
// holds a run record first and a client record second, and the type asked for selects which is
// read.
TEST(ProductionFile, MonthSlotsKeepTheirForeignBytes) {
  test::TempDir dir;
  RecordFile emplpr(dir.file("k7emplpr.dta"), MonthlyProduction::kLength);
  Record before(MonthlyProduction::kLength, 0);
  for (int s = 0; s < 12; ++s) before.put_double(60 * s + 28, 100 + s);  // not ours
  before.put_single(60 * 3 + 0, 1.5);
  emplpr.write(2, before);

  MonthlyProduction p = read_monthly_production(emplpr, 2);
  EXPECT_EQ(p.slots[3].billed_units, 1.5);
  p.slots[3].billed_units += 250;
  p.slots[3].billed_amount += 37500;
  p.slots[11].nocharge_amount = 1200;
  p.slots[11].worked_units = 0.25;
  write_monthly_production(emplpr, 2, p);

  Record expected = before;
  // Slot 3 starts at 3 * 60 = 180, and 1.5 + 250 gives 251.5. Slot 11 starts at 11 * 60 = 660.
  expected.put_single(180, 251.5);
  expected.put_double(184, 37500);
  expected.put_single(660 + 36, 0.25);
  expected.put_double(660 + 52, 1200);
  EXPECT_EQ(emplpr.read(2), expected);
}

TEST(ProductionFile, CodeAndCategoryRecordNumbers) {
  EXPECT_EQ(code_production_record(1, 1, 40), 1);
  // Rows of 40 lie end to end from record 1, with no header: (3 - 1) * 40 + 7 = 87. Likewise (2 -
  // 1) * 12 + 5 = 17 for the category.
  EXPECT_EQ(code_production_record(3, 7, 40), 87);
  EXPECT_EQ(category_production_record(2, 5, 12), 17);
  ProductionTotal t = decode<ProductionTotal>(Record(16, 0));
  t.units = 125;
  t.amount = 18750;
  Record r = encode(t);
  EXPECT_EQ(r.get_double(0), 125);
  EXPECT_EQ(r.get_double(8), 18750);
}

TEST(LogFile, RecordsKeepEveryByteNotListed) {
  test::TempDir dir;
  RecordFile log(dir.file("k7log.dta"), 70);
  auto fresh = read_log<LogRunRecord>(log);  // a new file reads as spaces
  EXPECT_EQ(fresh.raw, Record(70));

  Record one(70, 'x'), two(70, 'y');
  one.put_text(0, 5, "MM/YY");
  one.put_text(16, 8, "      41");
  log.write(1, one);
  log.write(2, two);
  auto run = read_log<LogRunRecord>(log);
  // The literal text MM/YY counts as a period not yet set; 03/26 counts as set.
  EXPECT_FALSE(run.period_set());
  EXPECT_EQ(run.posted_count, 41);
  run.report_period = "03/26";
  run.run_marker = "UPDATE";
  run.posted_count += 1;
  run.run_started = "UU";
  run.rollup_flag = "N";
  write_log(log, run);
  EXPECT_TRUE(read_log<LogRunRecord>(log).period_set());

  Record expected = one;
  expected.put_text(0, 5, "03/26");
  expected.put_text(8, 8, "UPDATE");
  // The count is text, right-aligned in eight characters, so 41 + 1 must come back with its
  // leading spaces.
  expected.put_text(16, 8, "      42");
  expected.put_text(56, 2, "UU");
  expected.put_text(67, 1, "N");
  EXPECT_EQ(log.read(1), expected);

  auto client = read_log<LogClientRecord>(log);
  client.last_client_entered = "1234.005";
  write_log(log, client);
  Record expected_two = two;
  // The field is 12 wide, so the 8 characters are followed by four spaces that replace the old
  // bytes.
  expected_two.put_text(56, 12, "1234.005");
  EXPECT_EQ(log.read(2), expected_two);
}

}  // namespace
}  // namespace bw
