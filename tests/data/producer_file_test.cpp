// Producer and allocation records: blank record, foreign bytes kept, appends, chain walks.
#include "data/producer_file.h"

#include <gtest/gtest.h>

#include "data/io_error.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Covers producer records, chained from a client, and allocation records, chained from a payment;
// both files keep a count in record 1. Producer links and returned numbers count data records, so
// data record n is file record n + 1, while allocation links are file record numbers. Producer
// chains grow at the tail and allocation chains at the head. The tests append, read the raw bytes
// back, then walk the links, including links that loop or leave the file.
TEST(ProducerFile, AppendStartsFromTheBlankRecordAfterTheHeader) {
  test::TempDir dir;
  RecordFile pymt(dir.file("k7pymt.dta"), ProducerRecord::kLength);
  EXPECT_EQ(append_producer(pymt, 42, "PR"), 1);
  EXPECT_EQ(append_producer(pymt, 42, "007"), 2);
  EXPECT_EQ(pymt.read(1).get_text(0, 123), "       2" + std::string(115, ' '));
  // Data record 2 is file record 3, because the header takes record 1.
  Record r = pymt.read(3);
  EXPECT_EQ(r.get_double(0), 42);
  EXPECT_EQ(r.get_text(8, 3), "007");
  for (int i = 11; i < 123; ++i) EXPECT_EQ(r.data()[i], 0) << i;
}

TEST(ProducerFile, ARecordBuiltWholeHangsOnTheEndOfTheClientsChain) {
  test::TempDir dir;
  RecordFile pymt(dir.file("k7pymt.dta"), ProducerRecord::kLength);
  Client client;
  client.client_no = 42;
  HeaderAppender shared(pymt, HeaderAppender::Mode::Shared);
  auto built = [](const char* code, double billed) {
    auto p = decode<ProducerRecord>(blank_producer_record());
    p.client_no = 42;
    p.producer_code = code;
    p.billed_total = billed;
    // If the append kept this 99, the last record would point past the end of the file instead of
    // ending the chain with 0.
    p.next_producer = 99;  // not the chain's: the append sets it
    return p;
  };
  EXPECT_EQ(append_to_producer_chain(shared, client, built("CE", 250)), 1);
  EXPECT_EQ(append_to_producer_chain(shared, client, built("FC", 50)), 2);
  EXPECT_EQ(client.pymt_first, 1);
  EXPECT_EQ(client.pymt_last, 2);
  EXPECT_EQ(header_count(pymt), 2);
  // The first record was written with nothing after it, so its link of 2 shows that the second
  // append went back and rewrote it.
  const auto first = decode<ProducerRecord>(pymt.read(2)), second = decode<ProducerRecord>(pymt.read(3));
  EXPECT_EQ(first.producer_code, "CE ");
  EXPECT_EQ(first.billed_total, 250);
  EXPECT_EQ(first.next_producer, 2);  // data record numbers
  EXPECT_EQ(second.billed_total, 50);
  EXPECT_EQ(second.next_producer, 0);
}

TEST(ProducerFile, ReadModifyWriteKeepsTheFieldsOtherProgramsOwn) {
  Record before(ProducerRecord::kLength, 0);
  // These offsets get distinct values, 1000 plus the offset, so a field that was moved or swapped
  // shows up as well as one that was cleared.
  for (int off : {27, 51, 83, 99, 107}) before.put_double(off, 1000 + off);
  before.put_text(8, 3, "D");
  before.put_double(67, 9000);
  before.put_double(75, 2500);
  before.put_double(115, 500);
  auto p = decode<ProducerRecord>(before);
  EXPECT_EQ(p.producer_code, "D  ");  // a deleted client's record
  // 9000 at byte 67, less 2500 at byte 75 and 500 at byte 115, leaves 6000.
  EXPECT_EQ(p.outstanding(), 6000);
  p.units_a += 150;
  p.billed_a += 20000;
  Record after = encode(p);
  EXPECT_EQ(after.get_double(11), 150);
  EXPECT_EQ(after.get_double(19), 20000);
  for (int off : {27, 51, 83, 99, 107}) EXPECT_EQ(after.get_double(off), 1000 + off) << off;
  Record expected = before;
  expected.put_double(11, 150);
  expected.put_double(19, 20000);
  // Comparing the whole record also catches a change in bytes that no check above looks at.
  EXPECT_EQ(after, expected);
}

TEST(ProducerFile, WalkCountsDataRecordsAndStopsOnALoop) {
  test::TempDir dir;
  RecordFile pymt(dir.file("k7pymt.dta"), ProducerRecord::kLength);
  for (int i = 0; i < 4; ++i) append_producer(pymt, 42, "00" + std::to_string(i + 1));
  // Takes data record numbers, as the links do, and adds 1 to reach the file record.
  auto link = [&](long long data_record, double next) {
    auto p = decode<ProducerRecord>(pymt.read(data_record + 1));
    p.next_producer = next;
    pymt.write(data_record + 1, encode(p));
  };
  // The chain becomes 1 -> 3 -> 2. Record 2 still has the zero link of a blank record, which ends
  // the walk, and record 4 is in the file but not on the chain.
  link(1, 3);
  link(3, 2);
  std::vector<std::pair<long long, std::string>> seen;
  walk_producers(pymt, 1, [&](long long n, const ProducerRecord& p) { seen.push_back({n, p.producer_code}); });
  EXPECT_EQ(seen, (std::vector<std::pair<long long, std::string>>{{1, "001"}, {3, "003"}, {2, "002"}}));

  link(2, 1);
  try {
    walk_producers(pymt, 1, [](long long, const ProducerRecord&) {});
    ADD_FAILURE() << "a loop must stop the walk";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
  }
  link(2, 4);  // data record 4 is the last one in the file
  // Data record 5 would be file record 6, and the file has five records. The walk has to allow for
  // the header: file record 5 exists, but it is data record 4.
  link(4, 5);
  EXPECT_THROW(walk_producers(pymt, 1, [](long long, const ProducerRecord&) {}), IoError);
}

TEST(AllocationFile, AppendsGoToTheHeadOfThePaymentsChain) {
  test::TempDir dir;
  RecordFile pymalc(dir.file("k7pymalc.dta"), AllocationRecord::kLength);
  auto payment = decode<PaymentEntry>(blank_ledger_entry());
  EXPECT_EQ(payment.alloc_record, 0);
  EXPECT_EQ(append_allocation(pymalc, payment, "001", 7500), 2);
  // The new record takes the payment's current alloc_record as its next link, and the payment then
  // points at the new one, so the older record needs no rewrite. The payment changes in memory
  // here; the test does not write it to a file.
  EXPECT_EQ(append_allocation(pymalc, payment, "FT", 450), 3);
  EXPECT_EQ(payment.alloc_record, 3);
  EXPECT_EQ(pymalc.read(1).get_text(0, 19), "       2" + std::string(11, ' '));
  Record head = pymalc.read(3);
  EXPECT_EQ(head.get_text(0, 3), "FT ");
  EXPECT_EQ(head.get_double(3), 450);
  EXPECT_EQ(head.get_double(11), 2);

  std::vector<std::pair<long long, double>> seen;
  walk_allocations(pymalc, payment.alloc_record,
                   [&](long long rec, const AllocationRecord& a) { seen.push_back({rec, a.alloc_amount}); });
  // Newest first: the walk starts at the payment's record 3 and follows its link to 2, whose link
  // is 0.
  EXPECT_EQ(seen, (std::vector<std::pair<long long, double>>{{3, 450}, {2, 7500}}));

  int visits = 0;
  walk_allocations(pymalc, 0, [&](long long, const AllocationRecord&) { ++visits; });
  EXPECT_EQ(visits, 0);  // a payment with alloc_record 0 has none

  auto a = decode<AllocationRecord>(pymalc.read(2));
  a.alloc_next = 3;  // 3 -> 2 -> 3
  pymalc.write(2, encode(a));
  EXPECT_THROW(walk_allocations(pymalc, 3, [](long long, const AllocationRecord&) {}), IoError);
}

}  // namespace
}  // namespace bw
