// Fee and cost chains from the client's heads, in entry order; loops and bad links refused.
#include <gtest/gtest.h>

#include "data/chain.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/io_error.h"
#include "data/producer_file.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Builds small fee and cost files whose records are linked by record number, and checks how the
// chain functions follow or refuse those links. put_fee and put_tr set just a record's amount and
// next link, where 0 ends the chain. The walks start from a head kept in Client, so changing
// fee_first or exp_first points a test at another chain in the same file. The refusal tests expect
// an IoError, and some also check the file it names or what the failed call left unchanged.
void put_fee(RecordFile& f, long long rec, double amount, double next) {
  FeeTransaction fee = decode<FeeTransaction>(Record(FeeTransaction::kLength));
  fee.amount = amount;
  fee.next_fee = next;
  write_fee(f, rec, fee);
}

void put_tr(RecordFile& f, long long rec, double amount, double next) {
  ExpenseTransaction tr = decode<ExpenseTransaction>(Record(ExpenseTransaction::kLength));
  tr.amount = amount;
  tr.next_tr = next;
  write_tr(f, rec, tr);
}

TEST(TransactionChains, FeesFollowTheChainFromFeeFirst) {
  test::TempDir dir;
  RecordFile f(dir.file("k7fee.dta"), FeeTransaction::kLength);
  put_fee(f, 1, 100, 0);  // another client's
  put_fee(f, 2, 300, 0);
  // Links run 3, 4, 2, so the amounts come out as 100, 200, 300, while file order would give 300,
  // 100, 200. Nothing links to record 1, so it must stay out of the three.
  put_fee(f, 3, 100, 4);
  put_fee(f, 4, 200, 2);
  Client client = new_client_record(7, "", "010126");
  client.fee_first = 3;
  auto chain = walk_fee_chain(f, client);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].record, 3);
  EXPECT_EQ(chain[1].record, 4);
  EXPECT_EQ(chain[2].record, 2);
  EXPECT_EQ(chain[2].value.amount, 300);

  client.fee_first = 1;  // next-link 0 on the first record: one transaction
  EXPECT_EQ(walk_fee_chain(f, client).size(), 1u);
  client.fee_first = 0;
  EXPECT_TRUE(walk_fee_chain(f, client).empty());
}

TEST(TransactionChains, CostsFollowTheChainFromExpFirst) {
  test::TempDir dir;
  RecordFile f(dir.file("k7exp.dta"), ExpenseTransaction::kLength);
  put_tr(f, 1, -500, 0);
  put_tr(f, 2, 4550, 1);
  Client client = new_client_record(7, "", "010126");
  // A walk that took this head would start at record 1 and return the -500 entry alone.
  client.fee_first = 1;  // the fee head is not the cost head
  client.exp_first = 2;
  auto chain = walk_tr_chain(f, client);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].value.amount, 4550);
  EXPECT_EQ(chain[1].value.amount, -500);
}

TEST(TransactionChains, ALoopOrALinkPastTheEndIsABrokenChain) {
  test::TempDir dir;
  RecordFile fees(dir.file("k7fee.dta"), FeeTransaction::kLength);
  RecordFile costs(dir.file("k7exp.dta"), ExpenseTransaction::kLength);
  put_fee(fees, 1, 100, 2);
  put_fee(fees, 2, 200, 1);
  put_tr(costs, 1, 100, 5);
  Client client = new_client_record(7, "", "010126");
  client.fee_first = 1;
  client.exp_first = 1;
  try {
    walk_fee_chain(fees, client);
    FAIL() << "a loop was followed";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
    EXPECT_NE(e.where.find("k7fee.dta"), std::string::npos) << e.where;
  }
  try {
    walk_tr_chain(costs, client);
    FAIL() << "a link past the end was followed";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
  }
  // Here the head itself is past the end, so there is no first record to read.
  client.exp_first = 9;
  EXPECT_THROW(walk_tr_chain(costs, client), IoError);
}

TEST(TransactionChains, ABrokenChainTailOrProducerChainIsNamedWithItsFile) {
  test::TempDir dir;
  RecordFile fees(dir.file("k7fee.dta"), FeeTransaction::kLength);
  put_fee(fees, 1, 100, 0);
  double first = 1, last = 4;  // the tail names a record past the file's one
  try {
    hang_on_chain(fees, first, last, 2, FeeTransaction::kNextOffset);
    FAIL() << "a tail past the end was hung on";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
    EXPECT_EQ(e.where, "chain tail in " + fees.path());
  }
  // The refused call must leave the caller's head and tail and the file's length as they were; a
  // tail moved to 2 would name a record the file does not hold.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(fees.count_from_length(), 1);

  RecordFile pymt(dir.file("k7pymt.dta"), ProducerRecord::kLength);
  pymt.write(1, Record(ProducerRecord::kLength, 0));  // the header record
  pymt.write(2, new_producer(7, "001").raw);
  try {
    // FAIL() in the callback returns from the callback alone, so the FAIL() after the walk is what
    // ends the test if nothing is thrown.
    walk_producers(pymt, 5, [](long long, const ProducerRecord&) { FAIL() << "a record past the end was visited"; });
    FAIL() << "a producer link past the end was followed";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
    EXPECT_EQ(e.where, "producer chain of " + pymt.path());
  }
}

}  // namespace
}  // namespace bw
