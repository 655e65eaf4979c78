// Every record kind: its fields cover exactly the bytes it owns, and a read-modify-write
// through the file keeps the bytes that belong to other programs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/archive_file.h"
#include "data/billto_file.h"
#include "data/code_files.h"
#include "data/expense_file.h"
#include "data/export_file.h"
#include "data/fee_file.h"
#include "data/client_rate_file.h"
#include "data/statement_texts.h"
#include "data/trust_files.h"
#include "data/work_files.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

using Ranges = std::vector<std::pair<int, int>>;  // [first, last] byte ranges, inclusive

// Both ends count, so {32, 32} covers the single byte 32. With an empty list the loop never runs
// and no byte is foreign, which is what the calls with {} rely on.
bool inside(const Ranges& ranges, int byte) {
  for (auto [first, last] : ranges)
    if (byte >= first && byte <= last) return true;
  return false;
}

// `foreign` lists the bytes no field of the kind names, worked out from the layout tables.
// The stored record starts as a pattern of arbitrary bytes; every named field is changed,
// the record written back and read again.
template <class R>
void expect_read_modify_write_keeps(const Ranges& foreign) {
  SCOPED_TRACE(::testing::Message() << "record length " << R::kLength);
  Record stored(R::kLength);
  // The multiplier is odd, so the pattern repeats only after 256 bytes: 11, 48, 85 and so on, with
  // byte 7 wrapping from 270 to 14. A foreign byte that ends up at a neighbouring position
  // therefore shows as a difference.
  for (int i = 0; i < R::kLength; ++i) stored.data()[i] = static_cast<std::uint8_t>(i * 37 + 11);

  std::vector<bool> named(R::kLength, false);
  for (const auto& f : R::layout().fields)
    for (int i = 0; i < f.count; ++i)
      for (int b = 0; b < f.width; ++b) named[f.element_offset(i) + b] = true;
  // The two flags must differ, so this fails for a byte that neither a field nor the list claims,
  // and also for one that both claim. When a layout gains a field, its bytes have to leave the
  // list passed in below.
  for (int b = 0; b < R::kLength; ++b) EXPECT_NE(named[b], inside(foreign, b)) << "byte " << b;

  test::TempDir dir;
  RecordFile file(dir.file("kind.dta"), R::kLength);
  file.write(1, stored);
  // The changes are made to a record decoded from the file, not to a fresh one: the foreign bytes
  // have to survive decoding, the changes and encoding.
  R r = decode<R>(file.read(1));
  for (const auto& f : R::layout().fields)
    for (int i = 0; i < f.count; ++i) {
      // The text is exactly as wide as the field, so neither padding nor trimming can hide a lost
      // character when it is read back.
      if (f.is_text())
        f.text(r, i) = std::string(static_cast<std::size_t>(f.width), 'Q');
      else
        f.number(r, i) = 5;
    }
  file.write(1, encode(r));
  Record back = file.read(1);
  // Named bytes are passed over here because they were changed on purpose; their values are
  // compared field by field after the second decode.
  for (int b = 0; b < R::kLength; ++b) {
    if (inside(foreign, b)) {
      EXPECT_EQ(back.data()[b], stored.data()[b]) << "foreign byte " << b;
    }
  }
  R again = decode<R>(back);
  for (const auto& f : R::layout().fields)
    for (int i = 0; i < f.count; ++i) {
      if (f.is_text()) {
        EXPECT_EQ(f.text(again, i), std::string(static_cast<std::size_t>(f.width), 'Q')) << f.name;
      } else {
        EXPECT_EQ(f.number(again, i), 5) << f.name;
      }
    }
}

TEST(RecordLayouts, TransactionFilesKeepTheirUnusedBytes) {
  // The gap follows desc_first, a double in bytes 60 to 67, and ends before fee_deleted at byte
  // 72.
  expect_read_modify_write_keeps<FeeTransaction>({{68, 71}});
  expect_read_modify_write_keeps<ExpenseTransaction>({{46, 49}});
  expect_read_modify_write_keeps<ArchiveLine>({{75, 76}});
}

TEST(RecordLayouts, ReferenceFilesKeepTheBytesOfOtherPrograms) {
  expect_read_modify_write_keeps<TransactionCode>({{0, 3}, {54, 120}, {129, 130}});
  expect_read_modify_write_keeps<CodeContinuation>({{50, 51}});
  expect_read_modify_write_keeps<Timekeeper>({{23, 58}});
  expect_read_modify_write_keeps<Category>({});
  expect_read_modify_write_keeps<LevelName>({});
  expect_read_modify_write_keeps<SpecialRates>({});
  expect_read_modify_write_keeps<BillTo>({});
  expect_read_modify_write_keeps<StatementText>({});
}

TEST(RecordLayouts, TrustFilesKeepTheTrustProgramsBytes) {
  // Between these ranges lie named stretches of eight bytes each: 162 to 169, 178 to 185 and 210
  // to 217.
  expect_read_modify_write_keeps<TrustMaster>({{8, 161}, {170, 177}, {186, 209}, {218, 230}});
  expect_read_modify_write_keeps<TrustTransaction>({{0, 7}, {9, 16}, {32, 32}, {158, 263}, {272, 275}});
}

TEST(RecordLayouts, WorkAndExportRecordsAreFullyNamed) {
  expect_read_modify_write_keeps<SortEntry>({});
  expect_read_modify_write_keeps<ParagraphLine>({});
  expect_read_modify_write_keeps<RecapSlot>({});
  expect_read_modify_write_keeps<SummaryEntry>({});
  expect_read_modify_write_keeps<OrderEntry>({});
  expect_read_modify_write_keeps<ExportRecord>({});
}

// Field positions, byte by byte: a fee and a cost record as the entry programs store them.
TEST(RecordLayouts, FeeAndCostFieldsSitAtTheirOffsets) {
  Record fee_bytes(FeeTransaction::kLength, ' ');
  fee_bytes.put_double(0, 1234005);
  // Fifteen characters fill bytes 8 to 22: tk_no takes 8 to 10, tr_date 11 to 16, and the six flag
  // and code characters 17 to 22, just before the double at 23.
  fee_bytes.put_text(8, 15, "007031526" "4x012" "0");
  fee_bytes.put_double(23, 150);
  fee_bytes.put_double(31, 22500);
  fee_bytes.put_text(39, 2, "U1");
  fee_bytes.put_double(41, 15000);
  fee_bytes.put_text(49, 3, "003");
  fee_bytes.put_double(52, 9);
  fee_bytes.put_double(60, 4);
  fee_bytes.put_text(72, 2, "Yz");
  auto fee = decode<FeeTransaction>(fee_bytes);
  EXPECT_EQ(fee.client_no, 1234005);
  EXPECT_EQ(fee.tk_no, "007");
  EXPECT_EQ(fee.tr_date, "031526");
  EXPECT_EQ(fee.bill_flag + fee.fee_mark18 + fee.tcode + fee.entry_kind, "4x0120");
  EXPECT_EQ(fee.units, 150);
  EXPECT_EQ(fee.amount, 22500);
  EXPECT_EQ(fee.fee_status + fee.tax_code, "U1");
  EXPECT_EQ(fee.rate, 15000);
  EXPECT_EQ(fee.category, "003");
  EXPECT_EQ(fee.next_fee, 9);
  EXPECT_EQ(fee.desc_first, 4);
  EXPECT_EQ(fee.fee_deleted + fee.fee_mark73, "Yz");

  Record tr_bytes(ExpenseTransaction::kLength, ' ');
  tr_bytes.put_double(0, 42);
  tr_bytes.put_text(8, 12, "0201261m1016");
  tr_bytes.put_double(20, -4550);
  tr_bytes.put_text(28, 2, "P0");
  tr_bytes.put_double(30, 3);
  tr_bytes.put_double(38, 0);
  // Seven characters fill bytes 50 to 56, so the last one, 'q', is tr_mark56 and the cost follows
  // at 57. Bytes 46 to 49 stay blank because no field names them.
  tr_bytes.put_text(50, 7, "N0012Eq");
  tr_bytes.put_double(57, 4000);
  auto tr = decode<ExpenseTransaction>(tr_bytes);
  EXPECT_EQ(tr.tr_date, "020126");
  EXPECT_EQ(tr.bill_flag + tr.tr_mark15 + tr.tcode + tr.tr_type, "1m1016");
  EXPECT_EQ(tr.amount, -4550);
  EXPECT_EQ(tr.tr_status + tr.tax_code, "P0");
  EXPECT_EQ(tr.next_tr, 3);
  EXPECT_EQ(tr.tr_deleted + tr.alloc_ref + tr.credit_kind + tr.tr_mark56, "N0012Eq");
  EXPECT_EQ(tr.cost, 4000);
}

}  // namespace
}  // namespace bw
