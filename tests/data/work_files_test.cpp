// The statement program's work records: the recap file's zero slots and the field positions.
#include "data/work_files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace bw {
namespace {

TEST(WorkFiles, RecapSlotsStartAsTwoZeroDoubles) {
  test::TempDir dir;
  RecordFile f(dir.file("k7esub07.dta"), RecapSlot::kLength);
  RecapSlot used = decode<RecapSlot>(Record(RecapSlot::kLength, 0));
  used.units = 150;
  used.amount = 22500;
  f.write(5, encode(used));
  f.write(1200, encode(used));  // left over beyond the slots: not read, not touched
  clear_recap_slots(f);
  EXPECT_EQ(f.length(), 1200 * 16);
  for (long long slot : {1LL, 5LL, 999LL}) EXPECT_EQ(f.read(slot), Record(16, 0)) << slot;
  EXPECT_EQ(decode<RecapSlot>(f.read(1200)).amount, 22500);
}

TEST(WorkFiles, SummaryAndOrderedPairPositions) {
  SummaryEntry s = decode<SummaryEntry>(Record(SummaryEntry::kLength, 0));
  s.description = "1234.005 ESTATE";
  s.misc3 = "LAST";
  s.previous_balance = 100;
  s.balance_due = -250;
  Record r = encode(s);
  EXPECT_EQ(r.get_text(0, 16), "1234.005 ESTATE ");
  EXPECT_EQ(r.get_text(133, 4), "LAST");
  EXPECT_EQ(r.get_double(168), 100);
  EXPECT_EQ(r.get_double(208), -250);

  OrderEntry o = decode<OrderEntry>(Record(OrderEntry::kLength, 0));
  o.client_record = 17;
  o.tk_code = "12";
  Record ro = encode(o);
  EXPECT_EQ(ro.get_double(0), 17);
  EXPECT_EQ(ro.get_text(8, 3), "12 ");
}

}  // namespace
}  // namespace bw
