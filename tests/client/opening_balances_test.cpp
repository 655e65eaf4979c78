// Opening balances typed for a new client and saved: the ledger entries, producer records
// and allocation record compared byte for byte with records worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "client_install.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/producer_file.h"
#include "data/statement_texts.h"
#include "support/station_process.h"

namespace bw::test {
namespace {

constexpr double kClient = 900001;
constexpr const char* kSave = "{Esc}Y{Enter}";
constexpr const char* kLeave = "{Esc}{Enter}";
// A new client 900.001 on screen 2, at field 13 (fees due): level mode and the budgets passed.
constexpr const char* kToBalances = "900.001{Enter}NEW, N{Enter}{PgDn}{Enter}{Enter}{Enter}";

BillingEntry billing(const char* stmt_no, const char* date = "121526") {
  auto e = decode<BillingEntry>(blank_ledger_entry());
  e.client_no = kClient;
  e.entry_date = date;
  e.stmt_no = stmt_no;
  return e;
}

PaymentEntry payment(const char* type, const char* kind, double amount, double unapplied, const char* date = "121526") {
  auto e = decode<PaymentEntry>(blank_ledger_entry());
  e.client_no = kClient;
  e.entry_date = date;
  e.stmt_no = "0001";
  e.entry_type = type;
  e.credit_kind = kind;
  e.alloc_ref = "0000";
  e.payment_amount = amount;
  e.unapplied = unapplied;
  return e;
}

ProducerRecord producer(const char* code, double billed, double collected = 0) {
  auto p = decode<ProducerRecord>(blank_producer_record());
  p.client_no = kClient;
  p.producer_code = code;
  p.billed_total = billed;
  p.collected = collected;
  return p;
}

struct Expected {
  std::vector<Record> ledger;  // in chain order, links left 0
  std::vector<ProducerRecord> producers;
  std::vector<Record> allocations;
};

struct OpeningCase {
  const char* name;
  std::string keys;  // from field 13
  std::function<Expected()> expected;
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

// The entries hang on one chain from record 2 of a new ledger: forward and back links.
Record linked(Record entry, long long record, long long last) {
  entry.put_double(ledger_field::next_entry, record < last ? static_cast<double>(record + 1) : 0);
  entry.put_double(218, record > 2 ? static_cast<double>(record - 1) : 0);
  return entry;
}

class OpeningBalancesSaved : public testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningBalancesSaved, BecomeTheRecordsWorkedOutByHand) {
  const OpeningCase& c = GetParam();
  ClientInstall install;
  ASSERT_EQ(install.run(kToBalances + c.keys + kSave + kLeave), 0) << install.errors();
  const Expected expected = c.expected();
  const Client saved = install.client(1);

  RecordFile ledger(install.data() + "k7ledger.dta", kLedgerEntryLength);
  const auto entries = static_cast<long long>(expected.ledger.size());
  EXPECT_EQ(header_count(ledger), entries);
  EXPECT_EQ(saved.ledger_first, entries > 0 ? 2 : 0);
  EXPECT_EQ(saved.ledger_last, entries > 0 ? entries + 1 : 0);
  for (long long k = 0; k < entries; ++k)
    EXPECT_EQ(ledger.read(k + 2), linked(expected.ledger[static_cast<std::size_t>(k)], k + 2, entries + 1))
        << c.name << ": entry " << k + 1;

  RecordFile pymt(install.data() + "k7pymt.dta", ProducerRecord::kLength);
  const auto producers = static_cast<long long>(expected.producers.size());
  EXPECT_EQ(header_count(pymt), producers);
  EXPECT_EQ(saved.pymt_first, producers > 0 ? 1 : 0);
  EXPECT_EQ(saved.pymt_last, producers);
  for (long long k = 1; k <= producers; ++k) {
    ProducerRecord p = expected.producers[static_cast<std::size_t>(k - 1)];
    p.next_producer = k < producers ? static_cast<double>(k + 1) : 0;
    EXPECT_EQ(pymt.read(k + 1), encode(p)) << c.name << ": producer " << k;
  }

  RecordFile pymalc(install.data() + "k7pymalc.dta", AllocationRecord::kLength);
  EXPECT_EQ(header_count(pymalc), static_cast<long long>(expected.allocations.size()));
  for (std::size_t k = 0; k < expected.allocations.size(); ++k)
    EXPECT_EQ(pymalc.read(static_cast<long long>(k) + 2), expected.allocations[k]);
}

std::string enters(int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += "{Enter}";
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    ClientProgram, OpeningBalancesSaved,
    testing::Values(
        // Fees due alone: one statement, and the fees credited to the client's timekeeper.
        OpeningCase{"fees", "10{Enter}",
                    [] {
                      BillingEntry e = billing("0001");
                      e.fees_billed = e.fees_due = 1000;
                      return Expected{{encode(e)}, {producer("001", 1000)}, {}};
                    }},
        // Negative fees are a fee payment not yet applied; nothing is billed.
        OpeningCase{"fee credit", "-5{Enter}",
                    [] { return Expected{{encode(payment("F", " ", 500, 500))}, {}, {}}; }},
        // Billed work in progress 30.00 above fees due 10.00: a progress billing, 20.00 of it paid.
        OpeningCase{"progress covers the fees", "10{Enter}" + enters(6) + "30{Enter}",
                    [] {
                      BillingEntry e = billing("0001");
                      e.progress_flag = "P";
                      e.fees_billed = 3000;
                      e.fees_due = 1000;
                      PaymentEntry paid = payment("F", " ", 2000, 0);
                      paid.fees_billed = 2000;
                      return Expected{{encode(e), encode(paid)}, {}, {}};
                    }},
        // Fees due 30.00 beyond a progress billing of 10.00: the excess on statement 0001, the
        // progress billing on 0002.
        OpeningCase{"fees beyond the progress billing", "30{Enter}" + enters(6) + "10{Enter}",
                    [] {
                      BillingEntry beyond = billing("0001");
                      beyond.fees_billed = beyond.fees_due = 2000;
                      BillingEntry progress = billing("0002");
                      progress.progress_flag = "P";
                      progress.fees_billed = progress.fees_due = 1000;
                      return Expected{{encode(beyond), encode(progress)}, {producer("001", 2000)}, {}};
                    }},
        // Excess payments alone: a receipt left to apply.
        OpeningCase{"excess payments", enters(10) + "7{Enter}",
                    [] { return Expected{{encode(payment("R", " ", 700, 700))}, {}, {}}; }},
        // All thirteen: fees 10.00, expenses 2.50, advances 1.00, finance 0.50, taxes 0.60,
        // 0.15, 0.06, work in progress 15.00 with tax 0.90, last statement 11/30/26, excess
        // 2.00, last payment 3.00 on 12/05/26. The progress billing exceeds the fees by 5.00
        // and their tax by 0.30: a fee payment of 5.30 with the 0.30 allocated to fee tax.
        OpeningCase{"all thirteen", "10{Enter}2.5{Enter}1{Enter}.5{Enter}.6{Enter}.15{Enter}.06{Enter}15{Enter}.9{Enter}"
                                    "113026{Enter}2{Enter}120526{Enter}3{Enter}",
                    [] {
                      BillingEntry e = billing("0001", "113026");
                      e.paid_date = "120526";
                      e.paid_amount = 300;
                      e.progress_flag = "P";
                      e.fees_billed = 1500;
                      e.fees_due = 1000;
                      e.fee_tax_billed = 90;
                      e.fee_tax_due = 60;
                      e.expenses_billed = e.expenses_due = 250;
                      e.advances_billed = e.advances_due = 100;
                      e.expense_tax_billed = e.expense_tax_due = 15;
                      e.advance_tax_billed = e.advance_tax_due = 6;
                      e.finance_billed = e.finance_due = 50;
                      PaymentEntry receipt = payment("R", " ", 200, 200, "120526");
                      PaymentEntry paid = payment("F", " ", 530, 0, "120526");
                      paid.fees_billed = 500;
                      paid.alloc_record = 2;
                      AllocationRecord fee_tax;
                      fee_tax.raw = Record(AllocationRecord::kLength, 0);
                      fee_tax.alloc_code = "FT";
                      fee_tax.alloc_amount = 30;
                      return Expected{{encode(e), encode(receipt), encode(paid)},
                                      {producer("FT", 90, 30), producer("CE", 250), producer("ET", 15),
                                       producer("CA", 100), producer("AT", 6), producer("FC", 50)},
                                      {encode(fee_tax)}};
                    }}),
    [](const testing::TestParamInfo<OpeningCase>& param) { return case_name(param.param.name); });

TEST(OpeningBalances, GoToTheDefaultTimekeeperAndOnlyOnce) {
  ClientInstall install;
  std::ofstream(install.file("bwtkpr.dta")) << "3";
  // Saved with fees due 10.00, then found again (it now has a ledger) and saved once more.
  ASSERT_EQ(install.run(kToBalances + std::string("10{Enter}") + kSave + "900.001{Enter}{Esc}Y{Enter}" + kLeave), 0)
      << install.errors();
  RecordFile ledger(install.data() + "k7ledger.dta", kLedgerEntryLength);
  RecordFile pymt(install.data() + "k7pymt.dta", ProducerRecord::kLength);
  EXPECT_EQ(header_count(ledger), 1);
  EXPECT_EQ(header_count(pymt), 1);
  EXPECT_EQ(decode<ProducerRecord>(pymt.read(2)).producer_code, "003");
  EXPECT_EQ(install.client(1).ledger_last, 2);
}

// What a statement run reads besides the client program's files: the statement texts (the
// previous-balance label, record 19, and blank records before it), and the level names,
// codes and transaction files, empty where the client program made none.
void add_statement_files(const ClientInstall& install) {
  RecordFile texts(install.file("bwheader.dta"), StatementText::kLength);
  for (int n = 1; n <= 19; ++n) {
    StatementText text = decode<StatementText>(Record(StatementText::kLength));
    text.text = n == 19 ? "PREVIOUS BALANCE" : "";
    text.length = n == 19 ? "16" : "00";
    texts.write(n, encode(text));
  }
  for (const auto& [name, length] : {std::pair{"k7level.dta", LevelName::kLength},
                                     {"k7tcode.dta", TransactionCode::kLength},
                                     {"k7tcdesc.dta", CodeContinuation::kLength},
                                     {"k7fee.dta", FeeTransaction::kLength},
                                     {"k7fdesc1.dta", DescriptionLine::kLength},
                                     {"k7exp.dta", ExpenseTransaction::kLength},
                                     {"k7edesc1.dta", DescriptionLine::kLength}})
    if (!std::filesystem::exists(install.data() + name)) RecordFile(install.data() + name, length).close();
}

// The whole road: a client taken over with fees 10.00, expenses 2.50, a finance charge of
// 0.50 and fee tax 0.60 from a statement of 11/30/26 (15 days old on 12/15/26) owes 13.60,
// on the account display, in the data tool's aging report, and as the previous balance
// of a draft statement of 12/15/26 alike.
TEST(OpeningBalances, TheBalanceOfANewClientIsTheSameOnTheDisplayInTheAgingReportAndOnAStatement) {
  ClientInstall install;
  install.settings.aging_limits = {0, 30, 60, 90, 0, 0};
  const std::string balances = "10{Enter}2.5{Enter}{Enter}.5{Enter}.6{Enter}" + enters(4) + "113026{Enter}";
  ASSERT_EQ(install.run(kToBalances + balances + kSave + "900.001{Enter}{PgDn}{F2}{Wait}{F2}{Wait}{Esc}N{Enter}" +
                        kLeave),
            0)
      << install.errors();
  // The finance charge stays out of the past-due display.
  EXPECT_TRUE(install.shown(19, 1, "FEES:        10.60        0.00        0.00        0.00"));
  EXPECT_TRUE(install.shown(20, 1, "COSTS:        2.50        0.00        0.00        0.00"));
  EXPECT_TRUE(install.shown(21, 1, "TOTAL:       13.10        0.00        0.00        0.00"));
  EXPECT_TRUE(install.shown(18, 15, "*** ACTIVITY SINCE LAST STATEMENT ON 11/30/26 ***"));
  EXPECT_TRUE(install.shown(20, 1, "PREV. BALANCE:       13.60"));
  EXPECT_TRUE(install.shown(21, 57, "CURR BAL:       13.60"));

  std::string report;
  ASSERT_EQ(install.data_tool("aging " + install.data() + " --client 900.001 --date 121526", report), 0) << report;
  EXPECT_NE(report.find("900.001  NEW, N                             13.60        0.00        0.00        0.00        13.60\n"),
            std::string::npos)
      << report;

  // A batch draft statement run of the client to REPORT00.TXT without form feeds: the
  // previous balance in the heading, the label from column 10 and the amount (14.2, with
  // "$" and commas) from column 60, ending at column 73.
  add_statement_files(install);
  MenuCommon statements = install.settings;
  statements.run_mode = 3;
  ASSERT_EQ(install.finish(install.start("stmt", draft_run_keys("900.001"), statements, "bwstmt")), 0)
      << install.errors("stmt");
  std::ifstream printed(install.file("REPORT00.TXT"));
  std::vector<std::string> balance_lines;
  for (std::string line; std::getline(printed, line);)  // lines end in CR LF
    if (line.find("PREVIOUS BALANCE") != std::string::npos) balance_lines.push_back(line.substr(0, line.find('\r')));
  EXPECT_EQ(balance_lines,
            std::vector<std::string>{std::string(9, ' ') + "PREVIOUS BALANCE" + std::string(42, ' ') + "$13.60"});
}

}  // namespace
}  // namespace bw::test
