// Ledger entries: the blank entry, the kind test, both views keeping foreign bytes, appends and walks.
#include "data/ledger_file.h"

#include <gtest/gtest.h>

#include "data/io_error.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Exercises 234-byte ledger entries, which are read through a billing or a payment view and
// chained per client by record numbers held in the entries and in the client record. The view
// tests fill an entry with patterned bytes, change a few fields and check that the bytes outside
// those fields survive. The append tests follow the new record number from the header count into
// the chain links and back to the header. The walk tests build chains by hand, both whole and
// broken, because a walk must end with an error instead of looping or leaving the file.
Record patterned(int length) {
  Record r(length);
  for (int i = 0; i < length; ++i) r.data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return r;
}

// `changed` differs from `before` only inside the listed [from, to) ranges.
void expect_only_changed(const Record& before, const Record& changed, std::vector<std::pair<int, int>> ranges) {
  // Bytes inside the ranges are not compared, so a caller has to check the new values there
  // itself.
  for (int i = 0; i < before.length(); ++i) {
    bool allowed = false;
    for (auto [from, to] : ranges) allowed = allowed || (i >= from && i < to);
    if (!allowed) {
      EXPECT_EQ(before.data()[i], changed.data()[i]) << "byte " << i;
    }
  }
}

TEST(LedgerFile, BlankEntryBytes) {
  Record r = blank_ledger_entry();
  ASSERT_EQ(r.length(), 234);
  EXPECT_EQ(r.get_text(8, 17), "PMMDDYY0000MMDDYY");
  for (int i : {0, 7, 25, 168, 169, 192, 193, 208, 210, 233}) EXPECT_EQ(r.data()[i], 0) << i;
  EXPECT_EQ(r.get_text(209, 1), " ");
  EXPECT_FALSE(is_payment_entry(r));
}

TEST(LedgerFile, KindIsDecidedByByte33) {
  // Byte 33 holds a letter on a payment entry but is the lowest mantissa byte of fee_units on a
  // billing entry. A whole number such as 1234 needs 11 mantissa bits, which sit in the top bytes,
  // so byte 33 stays zero and matches none of the four letters.
  Record r = blank_ledger_entry();
  for (char kind : {'R', 'F', 'C', 'W'}) {
    r.put_text(33, 1, std::string(1, kind));
    EXPECT_TRUE(is_payment_entry(r)) << kind;
  }
  for (char kind : {'P', ' ', 'r'}) {
    r.put_text(33, 1, std::string(1, kind));
    EXPECT_FALSE(is_payment_entry(r)) << kind;
  }
  r.put_double(33, 0);  // a billing entry whose fee_units is 0
  EXPECT_FALSE(is_payment_entry(r));
  r.put_double(33, 1234);
  EXPECT_FALSE(is_payment_entry(r));
}

TEST(LedgerFile, BillingViewKeepsBytesNoFieldNames) {
  Record before = patterned(234);
  // These two fields get known values before decoding; the rest stay patterned. A patterned double
  // can carry more mantissa bits than a C++ double holds, so an untouched field has to keep its
  // bytes and not be encoded anew from its rounded value.
  before.put_double(57, 5000);
  before.put_single(173, 300);
  auto e = decode<BillingEntry>(before);
  EXPECT_EQ(e.fees_due, 5000);
  EXPECT_EQ(e.fee_tax_due, 300);
  e.fees_due = 4000;
  e.fee_tax_due = 240;
  e.paid_date = "031526";
  Record after = encode(e);
  EXPECT_EQ(after.get_double(57), 4000);
  EXPECT_EQ(after.get_single(173), 240);
  EXPECT_EQ(after.get_text(19, 6), "031526");
  // The ranges are the widths of the changed fields: 8 bytes for the double, 4 for the single and
  // 6 for the date text.
  expect_only_changed(before, after, {{57, 65}, {173, 177}, {19, 25}});
  EXPECT_EQ(after.get_text(226, 8), before.get_text(226, 8));  // not named on a billing entry
}

TEST(LedgerFile, PaymentViewKeepsBytesNoFieldNames) {
  Record before = patterned(234);
  // Two one-letter fields share this text: byte 33 is entry_type and byte 34 is credit_kind.
  before.put_text(33, 2, "CE");
  before.put_text(41, 4, "0012");
  before.put_double(89, 1060);
  before.put_double(97, 1060);
  auto p = decode<PaymentEntry>(before);
  EXPECT_EQ(p.entry_type, "C");
  EXPECT_EQ(p.credit_kind, "E");
  EXPECT_EQ(parse_number(p.alloc_ref), 12);
  p.unapplied = 60;
  p.alloc_record = 7;
  Record after = encode(p);
  EXPECT_EQ(after.get_double(97), 60);
  EXPECT_EQ(after.get_double(226), 7);
  // paid_date, paid_amount, bytes 35-40 and 45-48 and the due amounts belong to billing entries.
  expect_only_changed(before, after, {{97, 105}, {226, 234}});
}

TEST(LedgerFile, AppendsLinkTheChainAndCountInTheHeader) {
  test::TempDir dir;
  RecordFile ledger(dir.file("k7ledger.dta"), kLedgerEntryLength);
  Client client = new_client_record(42, std::string(25, 'N'), "010126");
  Record entry = blank_ledger_entry();
  entry.put_double(0, 42);

  // Record 1 is the header, so a new entry goes to the count plus 2: with a count of 0 that is
  // record 2. The append also updates the client in memory, as the next checks show.
  EXPECT_EQ(append_ledger_entry(ledger, client, entry), 2);
  EXPECT_EQ(ledger.read(1).get_text(0, 234), "       1" + std::string(226, ' '));
  EXPECT_EQ(client.ledger_first, 2);
  EXPECT_EQ(client.ledger_last, 2);

  Record first_before = patterned(234);  // another program's bytes in the first entry
  first_before.put_double(210, 0);
  ledger.write(2, first_before);
  EXPECT_EQ(append_ledger_entry(ledger, client, entry), 3);
  EXPECT_EQ(header_count(ledger), 2);
  // Linking the old tail to the new entry may touch its 8-byte next_entry field and nothing else,
  // even when the rest of the record came from elsewhere.
  expect_only_changed(first_before, ledger.read(2), {{210, 218}});
  EXPECT_EQ(client.ledger_first, 2);
  EXPECT_EQ(client.ledger_last, 3);
  auto first = decode<BillingEntry>(ledger.read(2));
  auto second = decode<BillingEntry>(ledger.read(3));
  EXPECT_EQ(first.next_entry, 3);
  EXPECT_EQ(second.next_entry, 0);
  EXPECT_EQ(second.prev_entry, 2);
  EXPECT_EQ(second.client_no, 42);

  // Another station appended meanwhile: the count is re-read before the write.
  write_header_count(ledger, 5);
  Client other = new_client_record(43, std::string(25, 'N'), "010126");
  // The count of 5 gives record 5 + 2 = 7 although the file ends at record 3. This client has no
  // entries yet, so there is no earlier tail to link.
  EXPECT_EQ(append_ledger_entry(ledger, other, entry), 7);
  EXPECT_EQ(header_count(ledger), 6);

  // A damaged tail field names no entry to link from: refused before any entry links to the new one.
  for (double tail : {1e30, -3.0, 2.5}) {
    // The three tails are too large for a record number, negative, and not whole. A copy is
    // damaged so that each round starts from the same client, whose real last entry is record 7.
    Client damaged = other;
    damaged.ledger_last = tail;
    const Record last_before = ledger.read(7);
    EXPECT_THROW(append_ledger_entry(ledger, damaged, entry), IoError) << tail;
    EXPECT_EQ(ledger.read(7), last_before) << tail;
  }
}

TEST(LedgerFile, ZeroCountOverLeftoverRecordsAppendsAtRecord2) {
  test::TempDir dir;
  RecordFile ledger(dir.file("k7ledger.dta"), kLedgerEntryLength);
  // Four records exist but the header says 0, so the append must go by the count and overwrite
  // record 2 instead of adding record 5.
  for (int n = 1; n <= 4; ++n) ledger.write(n, patterned(234));
  write_header_count(ledger, 0);
  Client client = new_client_record(1, "", "010126");
  EXPECT_EQ(append_ledger_entry(ledger, client, blank_ledger_entry()), 2);
  EXPECT_EQ(header_count(ledger), 1);
}

std::vector<long long> walk(const RecordFile& ledger, double first) {
  std::vector<long long> seen;
  walk_ledger(ledger, first, [&](long long rec, const Record& r) {
    // Each test entry stores 100 plus its own record number, so a visitor handed the wrong
    // record's bytes for a number is caught here.
    EXPECT_EQ(r.get_double(0), 100 + rec);
    seen.push_back(rec);
  });
  return seen;
}

TEST(LedgerFile, WalkFollowsTheChainAndStopsOnBrokenLinks) {
  test::TempDir dir;
  RecordFile ledger(dir.file("k7ledger.dta"), kLedgerEntryLength);
  write_header_count(ledger, 5);
  auto put = [&](long long rec, double next) {
    Record r = blank_ledger_entry();
    r.put_double(0, 100 + rec);
    r.put_double(210, next);
    ledger.write(rec, r);
  };
  // Two separate chains: 2 -> 5 -> 3, ended by the 0, and 4 -> 6 -> 4, which has no end.
  put(2, 5); put(5, 3); put(3, 0); put(4, 6); put(6, 4);
  EXPECT_EQ(walk(ledger, 2), (std::vector<long long>{2, 5, 3}));
  EXPECT_TRUE(walk(ledger, 0).empty());

  // Gives the error code of a failed walk, or 0 when the walk reached its end.
  auto broken = [&](double first) {
    try {
      walk(ledger, first);
    } catch (const IoError& e) {
      return e.code;
    }
    return 0;
  };
  EXPECT_EQ(broken(4), kErrBrokenChain);  // 4 -> 6 -> 4 loops
  // Records 2 and 5 stay good, so the bad link is met in the middle of a walk, after entries have
  // already been visited.
  put(3, 9);
  EXPECT_EQ(broken(2), kErrBrokenChain);  // past the end of the file
  put(3, 1);
  EXPECT_EQ(broken(2), kErrBrokenChain);  // the header record is no entry
  put(3, 2.5);
  EXPECT_EQ(broken(2), kErrBrokenChain);
}

TEST(LedgerFile, ScratchCopyHasNoHeader) {
  test::TempDir dir;
  RecordFile work(dir.file("k7ledg07.dta"), kLedgerEntryLength);
  Record a = blank_ledger_entry(), b = blank_ledger_entry();
  a.put_double(0, 1);
  b.put_double(0, 2);
  work.write(1, a);
  work.write(2, b);
  work.write(3, b);  // left over from an earlier client
  // Entries start at record 1 here, and the caller supplies how many belong to the current client;
  // the file's length would wrongly take in the third.
  auto entries = read_scratch_copy(work, 2);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], a);
  EXPECT_EQ(entries[1], b);
}

}  // namespace
}  // namespace bw
