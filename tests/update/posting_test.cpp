// Posting cases on small data directories, compared field by field with figures worked out by hand.
#include <gtest/gtest.h>

#include "data/archive_file.h"
#include "data/log_file.h"
#include "data/text.h"
#include "posting_fixture.h"

namespace bw::test {
namespace {

// Puts a blank before each item, the first included, so the result can be appended straight to a
// fixed-width column: {"001", "0"} gives " 001 0".
std::string spaced(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += " " + item;
  return out;
}

// With no fees or costs on the client, the entry's amounts can come only from the three pending
// fields. Each must appear both as billed and as due, since nothing has been paid.
TEST(Posting, AClientWithNoTransactionsGetsAStatementEntryOfItsPendingFigures) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) {
    cl.stmt_counter = "0007";
    cl.pending_fee_tax = 120;
    cl.pending_exp_tax = 30;
    cl.pending_finance = 250;
  });
  auto result = fx.post();
  EXPECT_EQ(result.posted, 1);

  auto ledger = fx.ledger(c);
  ASSERT_EQ(ledger.size(), 1u);
  const BillingEntry& e = ledger[0].value;
  // The first ledger entry is record 2 while the header count is 1, because the count leaves out
  // the header record itself.
  EXPECT_EQ(ledger[0].record, 2);
  EXPECT_EQ(e.client_no, 101001);
  EXPECT_EQ(e.entry_status, "P");
  EXPECT_EQ(e.entry_date, "113026");
  EXPECT_EQ(e.stmt_no, "0008");
  // An entry that has received no payment carries this literal text in place of a date.
  EXPECT_EQ(e.paid_date, "MMDDYY");
  EXPECT_EQ(e.fee_units, 0);
  EXPECT_EQ(e.fees_billed, 0);
  EXPECT_EQ(e.fee_tax_billed, 120);
  EXPECT_EQ(e.fee_tax_due, 120);
  EXPECT_EQ(e.expense_tax_billed, 30);
  EXPECT_EQ(e.expense_tax_due, 30);
  EXPECT_EQ(e.finance_billed, 250);
  EXPECT_EQ(e.finance_due, 250);
  EXPECT_EQ(e.progress_flag, " ");
  EXPECT_EQ(e.prev_entry, 0);
  EXPECT_EQ(e.next_entry, 0);
  EXPECT_EQ(fx.header("k7ledger.dta"), 1);

  Client after = fx.client(c);
  EXPECT_EQ(after.update_status, "UPDATE");
  // The counter goes from 7 to 8 but is padded differently in the two places: the client holds it
  // with blanks, the ledger entry with zeros as "0008".
  EXPECT_EQ(after.stmt_counter, "   8");
  EXPECT_EQ(after.ledger_first, 2);
  EXPECT_EQ(after.ledger_last, 2);

  // The statement's taxes and finance charge credit their special producers, linked in
  // producer order.
  auto producers = fx.producers(c);
  // One producer for each nonzero pending figure: finance charge 250, fee tax 120 and expense tax
  // 30. None existed before the run, so the posting has to create and link all three.
  ASSERT_EQ(producers.size(), 3u);
  EXPECT_EQ(producers["FC"].billed_total, 250);
  EXPECT_EQ(producers["FC"].billed_a, 250);
  EXPECT_EQ(producers["FC"].billed_b, 250);
  EXPECT_EQ(producers["FT"].billed_total, 120);
  EXPECT_EQ(producers["ET"].billed_total, 30);
  EXPECT_EQ(after.pymt_first, 1);  // FC, FT, ET were appended and linked in that order
  EXPECT_EQ(after.pymt_last, 3);
  EXPECT_EQ(fx.header("k7pymt.dta"), 3);

  RecordFile log = fx.open("k7log.dta", LogRunRecord::kLength);
  Record run = log.read(1);
  // The log keeps its own month of 10/26 although the run reports for 11/26, and the count stays 7
  // because there was no transaction to mark.
  EXPECT_EQ(run.get_text(0, 5), "10/26");
  EXPECT_EQ(run.get_text(8, 8), "        ");
  EXPECT_EQ(run.get_text(16, 8), "       7");
  EXPECT_EQ(run.get_text(56, 2), "UU");
}

// The older statement owes 10000 and the new fee is -5000, so the credit is used up completely:
// the old entry drops to 5000 due and the credit entry keeps its billed amount but has 0 due.
TEST(Posting, AFeeCreditBecomesACreditEntryThatOlderDuesAbsorb) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) { cl.stmt_counter = "0001"; });
  fx.add_ledger_entry(c, older_statement("0001", 10000));
  fx.add_fee(c, fx.fee(-100, -5000));
  fx.post();

  auto ledger = fx.ledger(c);
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[0].value.fees_due, 5000);  // 100.00 less the 50.00 credit
  const BillingEntry& credit = ledger[1].value;
  EXPECT_EQ(credit.stmt_no, "0002");
  EXPECT_EQ(credit.fee_units, -100);
  EXPECT_EQ(credit.fees_billed, -5000);
  EXPECT_EQ(credit.fees_due, 0);
  // The fee's rate is -5000 * 100 / -100 = 5000, so its value at that rate equals its amount and
  // there is nothing to write up or down.
  EXPECT_EQ(credit.fee_writeup, 0);
  EXPECT_EQ(credit.fee_writedown, 0);

  // The timekeeper is credited with the credit at once.
  auto producers = fx.producers(c);
  EXPECT_EQ(producers["001"].units_total, -100);
  EXPECT_EQ(producers["001"].billed_total, -5000);

  // Its production: the reporting month (November, slot 10 of a calendar fiscal year) and
  // the month it was worked in.
  ProductionSlot slot = fx.monthly("k7emplpr.dta", 1).slots[10];
  // The fee is dated 11/10/26 and the reporting month is 11/26, so the billed and the worked
  // figures fall in the same slot.
  EXPECT_EQ(slot.billed_units, -100);
  EXPECT_EQ(slot.billed_amount, -5000);
  EXPECT_EQ(slot.worked_units, -100);
  EXPECT_EQ(slot.worked_value, -5000);
  EXPECT_EQ(fx.monthly("k7catpr.dta", 1).slots[10].billed_amount, -5000);
  EXPECT_EQ(fx.total("k7tprod.dta", 1).amount, -5000);  // timekeeper 1, code 1
  EXPECT_EQ(fx.total("k7cprod.dta", 1).amount, -5000);  // timekeeper 1, category 1

  // The archived fee line, item by item, and the fee marked posted.
  auto lines = fx.archive("k7farch.dta");
  ASSERT_EQ(lines.size(), 2u);
  // The count line is 8 digits, 67 blanks and the line end, which makes the 77 bytes of an archive
  // record. It counts the detail lines and not itself.
  EXPECT_EQ(lines[0], "       1" + std::string(67, ' ') + "\r\n");
  // Amounts are printed with two decimals and the client number with three, so -100 units appear
  // as -1.00, the rate 5000 as 50.00 and client 101001 as 101.001.
  EXPECT_EQ(lines[1], "     101.001" + spaced({"001", "111026", "113026", "0", " ", "  1", "0", "  -1.00", "    -50.00",
                                                "0", "  50.00", "  1", " "}) + "\r\n");
  RecordFile fees = fx.open("k7fee.dta", FeeTransaction::kLength);
  EXPECT_EQ(read_fee(fees, 1).fee_status, "D");
  EXPECT_EQ(fx.open("k7log.dta", 70).read(1).get_text(16, 8), "       8");
}

TEST(Posting, AFeePaymentPaysFinanceChargesFirstThenFees) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) { cl.stmt_counter = "0001"; });
  fx.add_ledger_entry(c, older_statement("0001", 20000, 1500));
  fx.add_cost(c, fx.cost("2", 10000, "111526"));
  fx.post();

  auto payments = fx.payments(c);
  ASSERT_EQ(payments.size(), 1u);
  const PaymentEntry& p = payments[0].value;
  // Record 1 is the header and record 2 the older statement, so the payment is written ahead of
  // the new statement's own entry.
  EXPECT_EQ(payments[0].record, 3);
  EXPECT_EQ(p.entry_type, "F");
  EXPECT_EQ(p.entry_date, "111526");
  EXPECT_EQ(p.stmt_no, "0002");
  EXPECT_EQ(p.payment_amount, 10000);
  EXPECT_EQ(p.unapplied, 0);
  EXPECT_EQ(p.raw.get_text(33, 8), "F       ");
  EXPECT_EQ(p.alloc_ref, "0000");

  auto ledger = fx.ledger(c);
  ASSERT_EQ(ledger.size(), 3u);
  EXPECT_EQ(ledger[0].value.finance_due, 0);
  // The payment of 10000 first clears the 1500 of finance charge; the remaining 8500 comes off the
  // fees, 20000 - 8500 = 11500.
  EXPECT_EQ(ledger[0].value.fees_due, 11500);
  EXPECT_EQ(ledger[0].value.paid_date, "111526");
  EXPECT_EQ(ledger[0].value.paid_amount, 10000);

  // No timekeeper has anything outstanding, so the fees paid are credited to nobody; the
  // finance charge paid goes to "FC".
  EXPECT_EQ(fx.allocations(p.alloc_record), (std::vector<std::pair<std::string, double>>{{"FC ", 1500}}));
  EXPECT_EQ(fx.open("k7pymalc.dta", 19).read(1).get_text(0, 19), "       1" + std::string(11, ' '));

  auto carch = fx.archive("k7carch.dta");
  ASSERT_EQ(carch.size(), 2u);
  EXPECT_EQ(carch[1], "     101.001" + std::string(5, ' ') + "111526" + spaced({"113026", "0", " ", "  3", "2"}) +
                          std::string(9, ' ') + "    100.00" + spaced({"0", "0000", "E"}) + std::string(6, ' ') + " \r\n");
}

TEST(Posting, EndingProgressBillingReversesTheProgressFees) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) { cl.stmt_counter = "0001"; });
  auto progress = decode<BillingEntry>(older_statement("0001", 30000));
  progress.fee_tax_billed = progress.fee_tax_due = 1800;
  progress.progress_flag = "P";
  fx.add_ledger_entry(c, encode(progress));
  fx.post();

  auto ledger = fx.ledger(c);
  // The order is the old progress statement, its reversal, then the new statement. The indexes
  // below rely on the reversal being written before the statement.
  ASSERT_EQ(ledger.size(), 3u);
  const BillingEntry& reversal = ledger[1].value;
  EXPECT_EQ(reversal.stmt_no, "0002");
  EXPECT_EQ(reversal.entry_date, "113026");
  // The reversal repeats the progress entry's amounts with the sign turned. Billed figures keep
  // the negative amounts as history, while netting brings the due figures of both entries to 0.
  EXPECT_EQ(reversal.fees_billed, -30000);
  EXPECT_EQ(reversal.fee_tax_billed, -1800);
  EXPECT_EQ(reversal.progress_flag, "P");
  // Netted against the progress statement, which then owes nothing.
  EXPECT_EQ(reversal.fees_due, 0);
  EXPECT_EQ(reversal.fee_tax_due, 0);
  EXPECT_EQ(ledger[0].value.fees_due, 0);
  EXPECT_EQ(ledger[0].value.fee_tax_due, 0);
  // The statement's fee tax grew by the reversed tax.
  EXPECT_EQ(ledger[2].value.fee_tax_billed, 1800);
  EXPECT_EQ(ledger[2].value.fee_tax_due, 1800);
  EXPECT_EQ(ledger[2].value.progress_flag, " ");
  // "FT": the reversed tax, then the statement's fee tax.
  EXPECT_EQ(fx.producers(c)["FT"].billed_total, 0);
}

TEST(Posting, AFinanceChargeItemIsArchivedAndPostedButAddsNothingToTheLedger) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.add_cost(c, fx.cost("9", 500));
  fx.post();

  auto ledger = fx.ledger(c);
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0].value.expenses_billed, 0);
  EXPECT_EQ(ledger[0].value.expenses_due, 0);
  RecordFile exp = fx.open("k7exp.dta", ExpenseTransaction::kLength);
  EXPECT_EQ(read_tr(exp, 1).tr_status, "D");
  auto carch = fx.archive("k7carch.dta");
  ASSERT_EQ(carch.size(), 2u);
  // The slice ends inside the statement date, so "1130" is the start of 113026. The five blanks
  // before the item's date stand where a fee line has its timekeeper.
  EXPECT_EQ(carch[1].substr(12, 16), "     111226 1130");
  EXPECT_EQ(carch[1].substr(40, 20), "         " + std::string("      5.00 "));
  // The item counts as posted, 7 to 8, although the ledger entry shows no expenses for it.
  EXPECT_EQ(fx.open("k7log.dta", 70).read(1).get_text(16, 8), "       8");
}

TEST(Posting, AProgressFeeOfAProgressClientIsBilledAndArchivedButKeepsItsStatus) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) {
    cl.opt_progress = "Y";
    cl.opt_archive = "D";
  });
  FeeTransaction f = fx.fee(0, 20000);
  f.entry_kind = "6";
  f.fee_status = "S";
  // Code 2 is the one with a continuation record, so the archived description takes two lines.
  f.tcode = "002";
  fx.add_fee(c, f);
  fx.post();

  auto ledger = fx.ledger(c);
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0].value.fees_billed, 20000);
  EXPECT_EQ(ledger[0].value.fees_due, 20000);
  EXPECT_EQ(ledger[0].value.progress_flag, "P");
  RecordFile fees = fx.open("k7fee.dta", FeeTransaction::kLength);
  EXPECT_EQ(read_fee(fees, 1).fee_status, "S");
  EXPECT_TRUE(fx.producers(c).empty());  // not credited to its timekeeper
  EXPECT_EQ(fx.open("k7emplpr.dta", MonthlyProduction::kLength).length(), 0);  // no production
  // With archive option "D", the code's description follows the line.
  auto lines = fx.archive("k7farch.dta");
  ASSERT_EQ(lines.size(), 4u);
  // Description lines are counted too: one fee line plus two "D" lines gives 3, and the count line
  // itself brings the file to four records.
  EXPECT_EQ(lines[0].substr(0, 8), "       3");
  EXPECT_EQ(lines[1].substr(0, 12), "     101.001");
  EXPECT_EQ(lines[2], "D       " + fit_left("CODE 2 FIRST LINE", 50) + std::string(17, ' ') + "\r\n");
  EXPECT_EQ(lines[3], "D       " + fit_left("CODE 2 SECOND LINE", 50) + std::string(17, ' ') + "\r\n");
  // The fee keeps status "S" and is not marked "D", so the log's count stays at 7 even though the
  // fee was billed and archived.
  EXPECT_EQ(fx.open("k7log.dta", 70).read(1).get_text(16, 8), "       7");
}

TEST(Posting, AReceiptIsSharedByTheReceiptPercentagesAndThenTheWorkingTimekeeper) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) {
    cl.stmt_counter = "0001";
    // Percentages are three-digit text. Together they take 10 + 5 + 5 = 20 %, leaving 80 % of the
    // receipt for the timekeeper with fees outstanding.
    cl.pct_primary = "010";
    cl.pct_secondary = "005";
    cl.pct_originating = "005";
  });
  fx.add_ledger_entry(c, older_statement("0001", 40000));
  fx.add_producer(c, "001", 40000);
  fx.add_cost(c, fx.cost("2", 10000, "111526"));
  fx.post();

  auto payments = fx.payments(c);
  ASSERT_EQ(payments.size(), 1u);
  // s = 0.8: "PR" 10 %, "SE" and "OR" 5 % each of 100.00; the timekeeper the other 80.00.
  // New allocation records go to the head of the payment's chain.
  EXPECT_EQ(fx.allocations(payments[0].value.alloc_record),
            (std::vector<std::pair<std::string, double>>{{"OR ", 500}, {"SE ", 500}, {"PR ", 1000}, {"001", 8000}}));
  auto producers = fx.producers(c);
  EXPECT_EQ(producers["001"].collected, 8000);
  EXPECT_EQ(producers["PR"].collected, 1000);
  EXPECT_EQ(producers["SE"].collected, 500);
  EXPECT_EQ(producers["OR"].collected, 500);
  // The percentage producers are created by the receipt, so they show money collected without
  // anything billed.
  EXPECT_EQ(producers["PR"].billed_total, 0);
  // The chain in producer order: the timekeeper, then PR, SE, OR.
  Client after = fx.client(c);
  EXPECT_EQ(after.pymt_first, 1);
  // The timekeeper was producer 1 before the run; PR, SE and OR were appended as 2, 3 and 4, so
  // file order and chain order agree here.
  EXPECT_EQ(after.pymt_last, 4);
  EXPECT_EQ(fx.ledger(c)[0].value.fees_due, 30000);
}

TEST(Posting, AFeeOutsideTheFiscalYearCountsOnlyInTheReportingMonth) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  FeeTransaction f = fx.fee(100, 10500, "121525");
  // Replaces the derived rate of 10500: 100 units at 10000 are worth 10000, and the amount of
  // 10500 is 500 above that.
  f.rate = 10000;  // 100.00 an hour: 5.00 written up
  fx.add_fee(c, f);
  fx.post();

  MonthlyProduction p = fx.monthly("k7emplpr.dta", 1);
  EXPECT_EQ(p.slots[10].billed_units, 100);
  EXPECT_EQ(p.slots[10].billed_amount, 10500);
  EXPECT_EQ(p.slots[10].writeups, 500);
  // Billed figures go to the reporting month, but worked figures belong to the month of the fee's
  // date. December 2025 is outside the January to December 2026 fiscal year, so the worked figures
  // appear in neither slot.
  EXPECT_EQ(p.slots[10].worked_units, 0);
  EXPECT_EQ(p.slots[11].worked_units, 0);  // December's slot: the fee's month, but of 2025
  EXPECT_EQ(p.slots[11].worked_value, 0);
  EXPECT_EQ(fx.ledger(c)[0].value.fee_writeup, 500);
  EXPECT_EQ(fx.producers(c)["001"].billed_total, 10500);
  EXPECT_EQ(fx.producers(c)["001"].units_total, 100);
}

TEST(Posting, AStatementOfNothingButAFinanceCreditBecomesAReceiptOfIt) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) {
    cl.stmt_counter = "0001";
    cl.pending_finance = -2500;  // other credits beyond the finance charge
  });
  fx.add_ledger_entry(c, older_statement("0001", 10000));
  fx.post();

  auto ledger = fx.ledger(c);
  // Two entries and not three: the receipt stands in place of a statement entry. The older fees
  // fall by the credit, 10000 - 2500 = 7500.
  ASSERT_EQ(ledger.size(), 2u);
  // No finance charge was due to absorb it: the statement's credit is paid out as a receipt
  // by allocation method 1, to the older statement's fees.
  EXPECT_EQ(ledger[0].value.fees_due, 7500);
  EXPECT_EQ(ledger[0].value.paid_date, "113026");
  EXPECT_EQ(ledger[0].value.paid_amount, 2500);
  // ledger() decodes the receipt as a billing entry, so its type and reference have to be read
  // from the raw bytes.
  const Record& receipt = ledger[1].value.raw;
  EXPECT_EQ(receipt.get_text(33, 1), "R");
  EXPECT_EQ(receipt.get_text(41, 4), "0000");
  EXPECT_EQ(receipt.get_double(49), 0);            // fees_billed
  EXPECT_EQ(receipt.get_double(193), -2500);       // finance_billed
  EXPECT_EQ(receipt.get_double(201), 0);           // all of the credit was applied
}

TEST(Posting, AFinanceCreditOnAStatementWithChargesStaysAsItsCredit) {
  PostingFixture fx;
  long long c = fx.add_client(101001);
  fx.change_client(c, [](Client& cl) { cl.pending_finance = -2500; });
  fx.add_fee(c, fx.fee(100, 5000));
  fx.post();
  auto ledger = fx.ledger(c);
  ASSERT_EQ(ledger.size(), 1u);
  // These eight bytes hold the fee units in a billing entry but begin with the type letter in a
  // payment or receipt, so reading 100 here shows which kind was written.
  EXPECT_EQ(ledger[0].value.raw.get_double(33), 100);  // still a billing entry: its fee units
  EXPECT_EQ(ledger[0].value.fees_due, 5000);
  EXPECT_EQ(ledger[0].value.finance_billed, -2500);
  // The credit is not netted against the same statement's fees: 5000 stays due and -2500 stays as
  // negative finance due.
  EXPECT_EQ(ledger[0].value.finance_due, -2500);
}

TEST(Posting, ASecondRunPostsNothingAndChangesNoByte) {
  PostingFixture fx;
  add_posting_clients(fx);
  EXPECT_EQ(fx.post().posted, 3);
  auto once = fx.snapshot();
  // The first run set each posted client's update_status to "UPDATE", so the same selection now
  // finds no statement waiting.
  EXPECT_EQ(fx.post().posted, 0);
  EXPECT_EQ(fx.snapshot(), once);
}

TEST(Posting, APartialRangeFollowedByTheRestPostsAsOneRunDoes) {
  PostingFixture whole, parts;
  add_posting_clients(whole);
  add_posting_clients(parts);
  whole.post();
  UpdateSelection first = parts.everything(), rest = parts.everything();
  // The range splits between clients: 101001 and 102001 go in the first run, 103001 in the second.
  // Client 104001 falls in the second range too but has nothing waiting.
  first.last_number = 102001;
  rest.first_number = 102002;
  EXPECT_EQ(parts.post(first).posted, 2);
  EXPECT_EQ(parts.post(rest).posted, 1);
  auto a = whole.snapshot(), b = parts.snapshot();
  // The loop walks only the names in the first snapshot, so the sizes must be compared first or an
  // extra file in the second would go unnoticed.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) EXPECT_EQ(b[name], bytes) << name;
}

TEST(Posting, AnEmptyClientIndexEndsTheRunBeforeAnythingIsWritten) {
  PostingFixture fx;
  // Taken after the constructor has written the code files and the log, so the comparison also
  // shows that the log record was left alone.
  auto before = fx.snapshot();
  EXPECT_FALSE(fx.post().clients_on_file);
  EXPECT_EQ(fx.snapshot(), before);
}

TEST(Posting, EachClientOfARunIsWrittenWithItsOwnFields) {
  PostingFixture fx;
  const long long a = fx.add_client(101.001);
  const long long b = fx.add_client(101.002);
  // The first client gets long values and the second short or empty ones, so text carried over
  // from one client to the next would show in the second's blanks.
  fx.change_client(a, [](Client& c) {
    c.name = "ABERNATHY AND SONS HOLDINGS OF THE NORTH";
    c.addr1 = "1200 A VERY LONG ROAD";
    c.opt_frequency = "N";
    c.fmt_fee = "Y";
  });
  fx.change_client(b, [](Client& c) {
    c.name = "BO";
    c.addr1 = "";
    c.opt_frequency = "M";
    c.fmt_fee = "Y";
  });
  fx.add_fee(a, fx.fee(1, 100));
  fx.add_fee(b, fx.fee(2, 200));
  // Must be read after the fees are added, because add_fee rewrites the client record with new
  // chain ends.
  const Record a_before = fx.client(a).raw, b_before = fx.client(b).raw;
  fx.post();
  const Client a_after = fx.client(a), b_after = fx.client(b);
  // The client program's bytes of the second client are as it left them, none of the
  // first's; the first's fee format turned "N" with its frequency.
  for (int i = 0; i < kClientScreensEnd; ++i)
    EXPECT_EQ(b_after.raw.data()[i], b_before.data()[i]) << "byte " << i;
  // The name field is 50 characters wide: "BO" takes 48 blanks and the 40-character name takes 10.
  EXPECT_EQ(b_after.name, "BO" + std::string(48, ' '));
  EXPECT_EQ(b_after.fmt_fee, "Y");
  EXPECT_EQ(a_after.name, "ABERNATHY AND SONS HOLDINGS OF THE NORTH" + std::string(10, ' '));
  EXPECT_EQ(a_after.fmt_fee, "N");
  // The fee format did change from "Y" to "N", so that field lies beyond these first 540 bytes,
  // which have to stay as they were.
  EXPECT_EQ(a_after.raw.get_text(0, 540), a_before.get_text(0, 540));
  EXPECT_EQ(a_after.update_status, "UPDATE");
  EXPECT_EQ(b_after.update_status, "UPDATE");
  EXPECT_EQ(a_after.stmt_counter, "   1");
  EXPECT_EQ(b_after.stmt_counter, "   1");
}

}  // namespace
}  // namespace bw::test
