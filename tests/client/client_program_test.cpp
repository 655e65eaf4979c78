// The client program driven by key scripts on small data directories: the files compared
// field by field with values worked out by hand, and the screen where the screen is the point.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client_install.h"
#include "data/billto_file.h"
#include "data/client_rate_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"

namespace bw::test {
namespace {

// Back at the number prompt: Esc, then Enter at "END" leaves.
constexpr const char* kLeave = "{Esc}{Enter}";
// Esc at the first position of a field, and the save question answered.
constexpr const char* kSave = "{Esc}Y{Enter}";
// Same way out of the record, but answering N, so the entries made are not written.
constexpr const char* kDrop = "{Esc}N{Enter}";

// Numbers are given without the point: 500001 is client 500, matter 001, typed as 500.001. The
// date passed is not the installation's today (121526), so a test can tell a date set by the
// program from one set here.
Client fixture_client(double number, const std::string& name, const std::string& search_name) {
  Client c = new_client_record(number, MenuCommon().default_options, "010126");
  c.name = name;
  c.search_name = search_name;
  return c;
}

// Mostly used to pass over fields, one {Enter} each: repeat("{Enter}", 5) leaves the cursor on the
// sixth field. A count of 0 gives no keys.
std::string repeat(const std::string& keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

// The numbers are typed in the order 500, 300, 400, so the first goes into empty chains, the
// second before it and the third between the two. Record numbers follow the typing order and
// therefore differ from the chain order, which lets the checks below tell a link from a position.
TEST(ClientProgram, AddsClientsAtTheHeadTheTailAndBetweenIntoBothChainsAndIndexes) {
  ClientInstall install;
  ASSERT_EQ(install.run(std::string("500.001{Enter}ZULU, ANN{Enter}") + kSave + "300.001{Enter}adams, bob{Enter}" +
                        kSave + "400.001{Enter}MILLER, CY{Enter}" + kSave + kLeave),
            0)
      << install.errors();
  EXPECT_TRUE(install.shown(3, 36, "* NEW RECORD *"));
  EXPECT_EQ(install.client_count(), 3);
  const Client first = install.client(1), second = install.client(2), third = install.client(3);
  EXPECT_EQ(first.client_no, 500001);
  // Text fields come back at full width: 9 characters of name and 41 blanks make 50.
  EXPECT_EQ(first.name, "ZULU, ANN" + std::string(41, ' '));
  EXPECT_EQ(first.search_name, "ZULU, AN");
  EXPECT_EQ(second.client_no, 300001);
  EXPECT_EQ(second.name.substr(0, 10), "adams, bob");
  EXPECT_EQ(second.search_name, "ADAMS, B");  // the name upper-cased, cut to 8
  // Eight characters including the blank after the comma, so the cut falls just before "CY".
  EXPECT_EQ(third.search_name, "MILLER, ");
  // The defaults of a new client.
  EXPECT_EQ(third.date_opened, "121526");
  EXPECT_EQ(third.tk_primary, "001");
  EXPECT_EQ(third.pct_primary, "000");
  EXPECT_EQ(third.category, "001");
  EXPECT_EQ(third.level_mode, "N");
  EXPECT_EQ(third.update_status, "UPDATE");
  // Reads the 25 option characters straight from the encoded record, so one comparison covers the
  // whole group of option fields.
  EXPECT_EQ(encode(third).get_text(521, 25), MenuCommon().default_options);

  // 300 < 400 < 500 by number and ADAMS < MILLER < ZULU by name: records 2, 3, 1 both ways.
  EXPECT_EQ(install.chain(ClientOrder::Number), (std::vector<long long>{2, 3, 1}));
  // Names are chosen to sort like the numbers, hence the same list as above. The name chain has
  // its own links, so it is checked separately.
  EXPECT_EQ(install.chain(ClientOrder::Name), (std::vector<long long>{2, 3, 1}));
  // A link of 0 marks the end of a chain: record 2 has nothing before it and record 1 nothing
  // after it. Each pair of neighbours is checked from both sides, 2 to 3 and back, 3 to 1 and
  // back.
  EXPECT_EQ(second.number_prev, 0);
  EXPECT_EQ(second.number_next, 3);
  EXPECT_EQ(third.number_prev, 2);
  EXPECT_EQ(third.number_next, 1);
  EXPECT_EQ(first.number_prev, 3);
  EXPECT_EQ(first.number_next, 0);
  // The second client became the head entry; the third, in the middle, got none.
  EXPECT_EQ(install.number_index(), (std::vector<std::pair<double, long long>>{{300001, 2}, {500001, 1}}));
  EXPECT_EQ(install.name_index(), (std::vector<std::pair<std::string, long long>>{{"ADAMS, B", 2}, {"ZULU, AN", 1}}));

  // The number of the last client saved is the next run's default.
  RecordFile log(install.data() + "k7log.dta", LogClientRecord::kLength);
  // 400.001 was saved last but is not the highest number, so this tells "last saved" from
  // "largest". The text is padded to 12 characters.
  EXPECT_EQ(read_log<LogClientRecord>(log).last_client_entered, "400.001     ");
}

// 500.002 shares the part before the point with 500.001, which makes it another matter of the same
// client. The first matter gets values unlike the defaults, both in fields that should be carried
// over and in fields that should not, so each check can tell a copy from a default.
TEST(ClientProgram, ASecondMatterIsFilledFromTheFirst) {
  ClientInstall install;
  Client first = fixture_client(500001, "ACME TOOL CO.", "ACME");
  first.addr1 = "1 FORGE ROAD";
  first.city = "MAPLETON";
  first.state = "OH";
  first.phone = "419-555-0100";
  first.work_desc = "FIRST MATTER";
  first.tk_primary = "003";
  first.tk_secondary = "003";
  // Category 002 must not turn up in the second matter, which is expected to have the default 001.
  first.category = "002";
  install.add(first);
  ASSERT_EQ(install.run(std::string("500.002{Enter}{Wait}") + kSave + kLeave), 0) << install.errors();
  EXPECT_TRUE(install.shown(4, 21, "ACME TOOL CO."));  // shown before anything is typed
  const Client second = install.client(2);
  EXPECT_EQ(second.client_no, 500002);
  EXPECT_EQ(second.name.substr(0, 13), "ACME TOOL CO.");
  EXPECT_EQ(second.search_name, "ACME    ");
  EXPECT_EQ(second.addr1.substr(0, 12), "1 FORGE ROAD");
  EXPECT_EQ(second.city.substr(0, 8), "MAPLETON");
  EXPECT_EQ(second.phone, "419-555-0100");
  EXPECT_EQ(second.tk_primary, "003");
  EXPECT_EQ(second.tk_secondary, "003");
  EXPECT_EQ(second.tk_originating, "001");  // the first matter's, which kept the default
  // What belongs to the matter starts from the defaults.
  EXPECT_EQ(second.work_desc, std::string(50, ' '));
  EXPECT_EQ(second.category, "001");
  // The installation's today, not the date 010126 given to the first matter.
  EXPECT_EQ(second.date_opened, "121526");
  EXPECT_EQ(install.chain(ClientOrder::Number), (std::vector<long long>{1, 2}));
}

// Three matters of client 600 and one of client 601 start with the same address and the same
// search name, so only the number can decide which records are changed.
TEST(ClientProgram, AChangedAddressOfTheFirstMatterIsCopiedToTheOthersOnly) {
  ClientInstall install;
  for (double number : {600001.0, 600002.0, 600003.0}) {
    Client c = fixture_client(number, "BAKER, B", "BAKER");
    c.addr1 = "1 OLD ROAD";
    install.add(c);
  }
  Client other = fixture_client(601001, "BAKER, C", "BAKER");
  other.addr1 = "1 OLD ROAD";
  install.add(other);

  ASSERT_EQ(install.run(std::string("600.001{Enter}{Enter}{Enter}9 NEW ROAD{Enter}") + kSave + "Y{Enter}" + kLeave), 0)
      << install.errors();
  EXPECT_TRUE(install.shown(4, 1, "THE FOLLOWING FIELDS HAVE BEEN CHANGED FOR CLIENT #: 600.001"));
  EXPECT_TRUE(install.shown(6, 1, "ADDRESS LINE 1:"));
  EXPECT_TRUE(install.shown(6, 20, "9 NEW ROAD"));
  EXPECT_TRUE(install.shown(8, 1, "CHANGE ALL OTHER FILES FOR THIS CLIENT? (Y/N):"));
  // The blank after the address is part of the comparison, so a leftover of a longer text directly
  // behind it would show.
  for (long long record : {1, 2, 3}) EXPECT_EQ(install.client(record).addr1.substr(0, 11), "9 NEW ROAD ") << record;
  EXPECT_EQ(install.client(4).addr1.substr(0, 11), "1 OLD ROAD ");  // another client

  // A later matter's change is not offered to the others.
  ASSERT_EQ(install.run(std::string("600.002{Enter}{Enter}{Enter}5 LATER LANE{Enter}") + kSave + kLeave), 0)
      << install.errors();
  // Holds only because screens() reads the log of the latest run; the run before it did show this
  // question.
  EXPECT_FALSE(install.shown_anywhere("CHANGE ALL OTHER FILES"));
  EXPECT_EQ(install.client(2).addr1.substr(0, 12), "5 LATER LANE");
  EXPECT_EQ(install.client(3).addr1.substr(0, 11), "9 NEW ROAD ");
}


// Gives one client entries in every dependent file, deletes it through the program and reads each
// file back. The number is then used again in the same run, which shows that the deleted record no
// longer stands in the way.
TEST(ClientProgram, DeletingAClientMarksEveryChainAndFreesItsNumber) {
  ClientInstall install;
  install.add(fixture_client(800001, "OTHER, O", "OTHER"));
  Client c = fixture_client(700001, "GONE, G", "GONE");
  c.opt_bill_to = "Y";
  const long long record = install.add(c);
  // Reads the record back because add() worked on a copy. The links to client 800001 have to be in
  // `c` before it is written again below, or that write would break both chains.
  c = install.client(record);
  const std::string data = install.data();
  {
    RecordFile fee(data + "k7fee.dta", FeeTransaction::kLength);
    for (long long n : {1, 2}) {
      auto f = zeroed<FeeTransaction>(FeeTransaction::kLength);
      f.client_no = 700001;
      f.fee_status = "P";
      f.amount = 5000 * static_cast<double>(n);
      // Fee 1 points to fee 2, and 0 ends the chain, in line with fee_first = 1 and fee_last = 2
      // set below.
      f.next_fee = n == 1 ? 2 : 0;
      write_fee(fee, n, f);
    }
    c.fee_first = 1;
    c.fee_last = 2;
    RecordFile exp(data + "k7exp.dta", ExpenseTransaction::kLength);
    auto t = zeroed<ExpenseTransaction>(ExpenseTransaction::kLength);
    t.client_no = 700001;
    t.tr_status = "P";
    t.amount = 1200;
    write_tr(exp, 1, t);
    // A single expense is both first and last of its chain; its own links are 0 from zeroed().
    c.exp_first = c.exp_last = 1;
    RecordFile ledger(data + "k7ledger.dta", kLedgerEntryLength);
    for (int n = 0; n < 2; ++n) append_ledger_entry(ledger, c, blank_ledger_entry());
    RecordFile pymt(data + "k7pymt.dta", ProducerRecord::kLength);
    const long long p1 = append_producer(pymt, 700001, "001"), p2 = append_producer(pymt, 700001, "CE");
    // The number returned by append_producer is one less than the record it stands in: entry 1 is
    // record 2. Links hold the entry number, so next_producer takes p2 itself, while read and
    // write need p1 + 1.
    auto head = decode<ProducerRecord>(pymt.read(p1 + 1));
    head.next_producer = static_cast<double>(p2);
    pymt.write(p1 + 1, encode(head));
    c.pymt_first = static_cast<double>(p1);
    c.pymt_last = static_cast<double>(p2);
    RecordFile billto(data + "k7billto.dta", BillTo::kLength);
    auto b = zeroed<BillTo>(BillTo::kLength);
    b.client_no = 700001;
    b.billto_line[0] = "GONE HOLDINGS";
    append_billto(billto, b, c);
    RecordFile rates(data + "k7clrate.dta", SpecialRates::kLength);
    // The header count fills record 1, which is why the rates of the first client are written to
    // record 2.
    write_header_count(rates, 1);
    auto r = zeroed<SpecialRates>(SpecialRates::kLength);
    r.client_no = 700001;
    r.slot_code.fill("   ");
    r.slot_code[0] = "001";
    r.slot_rate[0] = 30000;
    rates.write(2, encode(r));
    ClientFiles files = ClientFiles::open(data);
    // Must come last: `c` has been gathering the first and last numbers of the chains, and the
    // program finds the entries through the record stored here.
    write_client(files.master, record, c);
  }

  // DELETE is typed in the name field and Y confirms it. The program is then back at the number
  // prompt, where the same number is entered with a new name and saved.
  ASSERT_EQ(install.run("700.001{Enter}DELETE{Enter}Y{Enter}700.001{Enter}GONE AGAIN{Enter}" + std::string(kSave) + kLeave),
            0)
      << install.errors();
  EXPECT_TRUE(install.shown(22, 1, "ARE YOU SURE? (Y/N):"));
  // Opened afresh after the run; the objects used for the setup ended with their block.
  RecordFile fee(data + "k7fee.dta", FeeTransaction::kLength);
  for (long long n : {1, 2}) {
    EXPECT_EQ(read_fee(fee, n).fee_status, "D");
    EXPECT_EQ(read_fee(fee, n).fee_deleted, "Y");
  }
  RecordFile exp(data + "k7exp.dta", ExpenseTransaction::kLength);
  EXPECT_EQ(read_tr(exp, 1).tr_status, "D");
  EXPECT_EQ(read_tr(exp, 1).tr_deleted, "Y");
  RecordFile ledger(data + "k7ledger.dta", kLedgerEntryLength);
  // Two ledger entries stand in records 2 and 3, as do the two producer records checked next.
  for (long long n : {2, 3}) EXPECT_EQ(decode<LedgerEntryCommon>(ledger.read(n)).entry_status, "D");
  RecordFile pymt(data + "k7pymt.dta", ProducerRecord::kLength);
  for (long long n : {2, 3}) EXPECT_EQ(decode<ProducerRecord>(pymt.read(n)).producer_code, "D  ");
  RecordFile billto(data + "k7billto.dta", BillTo::kLength);
  // The bill-to record is marked by its first line, "DELETE" padded to 35 characters, and not by a
  // status field.
  EXPECT_EQ(read_billto(billto, 2).billto_line[0], "DELETE" + std::string(29, ' '));
  RecordFile rates(data + "k7clrate.dta", SpecialRates::kLength);
  const auto cleared = decode<SpecialRates>(rates.read(2));
  // The rates record keeps its client number and stays in place; the slot that was filled is
  // emptied.
  EXPECT_EQ(cleared.client_no, 700001);
  EXPECT_EQ(cleared.slot_code[0], "   ");
  EXPECT_EQ(cleared.slot_rate[0], 0);

  const Client deleted = install.client(record);
  EXPECT_EQ(deleted.tk_primary, "000");
  EXPECT_EQ(deleted.name.substr(0, 7), "GONE, G");
  // Links are record numbers or 0, never negative, so a sum of 0 means that all four are 0. Before
  // the deletion the number chain led from this record to record 1.
  EXPECT_EQ(deleted.number_next + deleted.number_prev + deleted.name_next + deleted.name_prev, 0);
  EXPECT_EQ(deleted.fee_first, 1);  // the chains stay linked, only marked
  // The number was free: added again as record 3, the new head of both orders.
  EXPECT_EQ(install.client_count(), 3);
  EXPECT_EQ(install.client(3).client_no, 700001);
  EXPECT_EQ(install.client(3).name.substr(0, 10), "GONE AGAIN");
  // Record 2 is missing here although client_count() is 3: the deleted record keeps its place in
  // the file but is in neither chain.
  EXPECT_EQ(install.chain(ClientOrder::Number), (std::vector<long long>{3, 1}));
  EXPECT_EQ(install.number_index(), (std::vector<std::pair<double, long long>>{{700001, 3}, {800001, 1}}));
  EXPECT_EQ(install.chain(ClientOrder::Name), (std::vector<long long>{3, 1}));
}

// With no stored client to delete, the word is treated as an ordinary name: it stays visible in
// the name field and no confirmation is asked. The N of kDrop then leaves without a save, so the
// count remains 0.
TEST(ClientProgram, DeleteTypedForANewClientIsRefused) {
  ClientInstall install;
  ASSERT_EQ(install.run(std::string("100.001{Enter}DELETE{Enter}{Wait}") + kDrop + kLeave), 0) << install.errors();
  EXPECT_EQ(install.client_count(), 0);
  EXPECT_TRUE(install.shown(4, 21, "DELETE"));
  EXPECT_FALSE(install.shown_anywhere("ARE YOU SURE"));
}

// One refused entry per case: the keys after finding client 100.001 and the message that
// must stand at its place. Each case ends by dropping the change and leaving.
struct Refusal {
  const char* name;
  // Holds the bare field name; the value that goes with it is set in ShowsItsMessage, so a new
  // setup needs a line there too. Empty leaves the fixture as it is.
  std::string setup;  // option changes of the fixture: "field=value"
  std::string keys;
  int row, column;
  const char* message;
};

// GoogleTest finds this function by the argument's type and uses it to print a parameter; without
// it the struct would be shown as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class FieldRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(FieldRefusal, ShowsItsMessage) {
  const Refusal& c = GetParam();
  ClientInstall install;
  Client client = fixture_client(100001, "ABLE, A", "ABLE");
  if (c.setup == "update_status") client.update_status = "113026";
  if (c.setup == "fmt_paragraph") client.fmt_paragraph = "T";
  if (c.setup == "opt_fee_dates") client.opt_fee_dates = "Y";
  install.add(client);
  // Taken after add(), so it includes the links. Comparing the encoded records at the end covers
  // every stored field, not only the one the case types into.
  const Record before = encode(install.client(1));
  const std::string keys = c.keys + "{Wait}" + kDrop + kLeave;
  ASSERT_EQ(install.run(keys), 0) << install.errors();
  EXPECT_TRUE(install.shown(c.row, c.column, c.message)) << c.name;
  EXPECT_EQ(encode(install.client(1)), before);
}

// Finds the client and pages down twice, to the statement options, with the cursor on the first of
// them.
const std::string kOptions = "100.001{Enter}{PgDn}{PgDn}";
// The number of {Enter} keys selects the option: 5 lead to the sixth, 7 to the eighth, 19 to the
// twentieth. The two fee tax cases type the same keys because that entry writes to rows 20 and 21
// and a case checks one place. "fee dates" and "paragraph" test one rule from both sides, each
// with the other option already set. Case names must stay distinct, as they become the test names.
INSTANTIATE_TEST_SUITE_P(
    ClientProgram, FieldRefusal,
    testing::Values(
        Refusal{"letter", "", kOptions + "{Enter}X{Enter}", 21, 1, "INVALID STATEMENT OPTION"},
        Refusal{"finance", "", kOptions + repeat("{Enter}", 5) + "A{Enter}", 21, 1, "INVALID STATEMENT OPTION"},
        Refusal{"fee tax", "", kOptions + repeat("{Enter}", 7) + "3{Enter}", 20, 1,
                "SYSTEM NOT CONFIGURED FOR FEE SALES TAX"},
        Refusal{"fee tax line", "", kOptions + repeat("{Enter}", 7) + "3{Enter}", 21, 1, "INVALID STATEMENT OPTION"},
        Refusal{"progress", "update_status", kOptions + "Y{Enter}", 21, 1,
                "* You must UPDATE STATEMENTS before changing this field."},
        Refusal{"fee dates", "fmt_paragraph", kOptions + repeat("{Enter}", 12) + "Y{Enter}", 21, 1,
                "FEE DATES CANNOT BE PRINTED IF PARAGRAPH FORMAT IS SET TO 'T'"},
        Refusal{"paragraph", "opt_fee_dates", kOptions + repeat("{Enter}", 19) + "T{Enter}", 21, 1,
                "PARAGRAPH FORMAT CANNOT BE SET TO 'T' IF PRINTING DATES ON FEES"},
        Refusal{"alloc", "", kOptions + repeat("{Enter}", 10) + "6{Enter}", 21, 1, "INVALID STATEMENT OPTION"}),
    [](const testing::TestParamInfo<Refusal>& param) { return case_name(param.param.name); });

// Fields are counted as in the refusals above: N, d and q go to options 1 to 3, two {Enter} pass 4
// and 5, 05 goes to option 6, one {Enter} passes 7, and 0 goes to option 8.
TEST(ClientProgram, OptionsAcceptedAsTheChecksStoreThem) {
  ClientInstall install;
  Client client = fixture_client(100001, "ABLE, A", "ABLE");
  // Same status as in the "progress" refusal, where Y is turned down. Here N is typed, the value
  // already stored, so there is no change to refuse.
  client.update_status = "113026";
  install.add(client);
  // Finance charge "05" is stored "5"; fee tax 0 is accepted; the same progress value
  // passes although a statement awaits posting; lower case is taken as upper case.
  ASSERT_EQ(install.run(kOptions + "N{Enter}d{Enter}q{Enter}{Enter}{Enter}05{Enter}{Enter}0{Enter}{Wait}" + kSave + kLeave),
            0)
      << install.errors();
  const Client after = install.client(1);
  EXPECT_EQ(after.opt_cover, "D");
  EXPECT_EQ(after.opt_frequency, "Q");
  // The leading zero is gone and the text is filled up to three characters.
  EXPECT_EQ(after.opt_finance, "5  ");
  EXPECT_EQ(after.opt_fee_tax, "0");
  EXPECT_TRUE(install.shown(10, 67, "(nontaxable)"));
}

// Starts with five rates above 0 and four at 0, so the check that all nine end as 1 also shows
// that the empty levels are reset, not just the used ones.
TEST(ClientProgram, ALevelModeChangeResetsTheNineLevels) {
  ClientInstall install;
  Client client = fixture_client(100001, "ABLE, A", "ABLE");
  client.level_mode = "R";
  client.level_rate = {30000, 24000, 21000, 16000, 9000, 0, 0, 0, 0};
  install.add(client);
  // X is refused; C turns the rates into code 1 each (shown as the last column of each field).
  ASSERT_EQ(install.run("100.001{Enter}{PgDn}X{Enter}c{Enter}{Wait}" + std::string(kSave) + kLeave), 0)
      << install.errors();
  EXPECT_TRUE(install.shown(6, 5, "LEVEL 1:       1"));
  const Client after = install.client(1);
  EXPECT_EQ(after.level_mode, "C");
  for (double level : after.level_rate) EXPECT_EQ(level, 1);
}

TEST(ClientProgram, DatesOfTypeMFollowTheCalendar) {
  ClientInstall install;
  // DATE OPENED is field 15: fourteen fields before it.
  const std::string to_date = "{Enter}NEW{Enter}" + repeat("{Enter}", 13);
  // Three new clients are entered in one run and become records 1 to 3. 1991 is not a leap year,
  // so February 29 cannot stand; 1992 is, so the same day is kept. The third date lies in 2025
  // while the installation's today is in 2026, which brings up the warning without a refusal.
  ASSERT_EQ(install.run("100.001" + to_date + "022991{Enter}{Wait}{Enter}" + kSave + "101.001" + to_date +
                        "022992{Enter}" + kSave + "102.001" + to_date + "010125{Enter}{Wait}" + kSave + kLeave),
            0)
      << install.errors();
  EXPECT_EQ(install.client(1).date_opened, "022891");  // February 29 of 91 became the 28th
  // The screen shows the date with slashes; the record holds six digits without them.
  EXPECT_TRUE(install.shown(16, 21, "02/28/91"));
  EXPECT_EQ(install.client(2).date_opened, "022992");
  EXPECT_EQ(install.client(3).date_opened, "010125");  // accepted with the warning
  EXPECT_TRUE(install.shown(21, 14, "WARNING: The DATE OPENED entered is not for the current year."));
}

// Works with the running total: 50 + 30 = 80 is accepted, and a further 30 would make 110. The
// third field therefore stays at 000, and the two accepted entries are still saved.
TEST(ClientProgram, ReceiptPercentagesTogetherMayNotPassAHundred) {
  ClientInstall install;
  install.add(fixture_client(100001, "ABLE, A", "ABLE"));
  // Fields 21-23 after twenty fields; the third percentage is refused and keeps its value.
  ASSERT_EQ(install.run("100.001{Enter}" + repeat("{Enter}", 20) + "50{Enter}30{Enter}30{Enter}" + kSave + kLeave), 0)
      << install.errors();
  const Client after = install.client(1);
  EXPECT_EQ(after.pct_primary, "050");
  EXPECT_EQ(after.pct_secondary, "030");
  EXPECT_EQ(after.pct_originating, "000");
}

// Relies on the constructor's lists, where timekeeper 2 and category 2 have names starting with
// "*".
TEST(ClientProgram, TimekeeperAndCategoryListsStepOverNumbersNotInUse) {
  ClientInstall install;
  install.add(fixture_client(100001, "ABLE, A", "ABLE"));
  // Field 18: F4 from 001 passes the unused 002 to 003; typed 2 is refused; field 24 (the
  // category) steps from 001 to 002, unused, up to the highest number + 1 and back.
  ASSERT_EQ(install.run("100.001{Enter}" + repeat("{Enter}", 17) + "{F4}{Wait}{Enter}2{Enter}{Enter}" +
                        repeat("{Enter}", 4) + "{F4}{F4}{F3}{Enter}" + kSave + kLeave),
            0)
      << install.errors();
  // AJ are the initials of JONES, timekeeper 3, so the screen has looked up the new number and not
  // just counted on.
  EXPECT_TRUE(install.shown(17, 21, "003 AJ"));
  const Client after = install.client(1);
  EXPECT_EQ(after.tk_primary, "003");
  // After the refused 2, a bare {Enter} leaves the field with the value it had.
  EXPECT_EQ(after.tk_secondary, "001");
  // Two F4 and one F3 would end at 002 if each key moved by one number. Ending at 001 shows that
  // the way back passes over the unused 002 as well.
  EXPECT_EQ(after.category, "001");
}

// Run mode 2 displays only. XYZ and DELETE are typed into a stored client, and an unknown number
// is then entered, which must give "NOT ON FILE" where the entry mode would begin a new record.
TEST(ClientProgram, DisplayModeShowsButTakesNoEntry) {
  ClientInstall install(2);
  install.add(fixture_client(100001, "ABLE, A", "ABLE"));
  // Read in binary and compared as a whole after the run, so a changed byte anywhere in the client
  // file fails the test, even in a field no screen shows.
  std::ifstream before_file(install.data() + "k7client.dta", std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(before_file)), {});
  ASSERT_EQ(install.run("100.001{Enter}XYZ{Enter}{PgDn}{Wait}DELETE{Enter}{PgDn}{Esc}999.001{Enter}{Wait}" +
                        std::string(kLeave)),
            0)
      << install.errors();
  EXPECT_TRUE(install.shown(1, 25, "< DISPLAY CLIENT INFORMATION >"));
  EXPECT_TRUE(install.shown(1, 68, " SCREEN 3"));
  EXPECT_TRUE(install.shown(3, 36, "NOT ON FILE"));
  EXPECT_FALSE(install.shown_anywhere("NEW RECORD"));
  std::ifstream after_file(install.data() + "k7client.dta", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after_file)), {}), before);
  // file_size throws for a missing file, so the log must exist and be empty.
  EXPECT_EQ(std::filesystem::file_size(install.data() + "k7log.dta"), 0u);  // no number remembered
}

// Run mode 101 and the client number are handed over in the block. They must be set before run(),
// which writes `settings` to block.toml as its first step.
TEST(ClientProgram, StartedByFeeEntryItOffersThePassedNumberAndHandsTheClientBack) {
  ClientInstall install(101);
  install.settings.client_number_slot = 100001;
  install.add(fixture_client(100001, "ABLE, A", "ABLE"));
  // Enter takes the number offered; the save ends the run.
  ASSERT_EQ(install.run("{Wait}{Enter}" + std::string(kSave)), 0) << install.errors();
  EXPECT_TRUE(install.shown(3, 21, "100.001"));
  EXPECT_TRUE(install.shown(1, 20, "< ADD/CHANGE/DELETE CLIENT INFORMATION >"));
  // The block is read again after the program has ended. Both values equal those handed over, so
  // the check is that they survive the run for the program that takes the block next.
  const MenuCommon block = MenuCommon::load_block(install.file("block.toml"));
  EXPECT_EQ(block.run_mode, 101);
  EXPECT_EQ(block.client_number_slot, 100001);
}

// Added so that record order agrees with neither chain: by number the records run 3, 2, 1 (199,
// 200, 201), by name 2, 1, 3 (ABBOTT, ABLE, ZED).
TEST(ClientProgram, NumberPromptFindsByNameBrowsesAndRefusesLongMatters) {
  ClientInstall install;
  install.add(fixture_client(201001, "ABLE, A", "ABLE"));
  install.add(fixture_client(200001, "ABBOTT, B", "ABBOTT"));
  install.add(fixture_client(199001, "ZED, Z", "ZED"));
  // "ab" finds ABBOTT, F4 steps in name order to ABLE; Enter chooses it. A matter of
  // four digits is refused without a search; F4 from the head of the number chain.
  ASSERT_EQ(install.run("ab{Enter}{Wait}{F4}{Wait}{Enter}{Wait}" + std::string(kDrop) +
                        "100.0011{Enter}{Wait}{Esc}{Bksp}{F3}{Wait}{F3}{Wait}" + kLeave),
            0)
      << install.errors();
  const auto screens = install.screens();
  // A client found by name has its number shown at column 36; when browsing by number, below, it
  // stands at column 21.
  EXPECT_TRUE(install.shown(3, 36, "200.001"));
  EXPECT_TRUE(install.shown(4, 21, "ABBOTT, B"));
  EXPECT_TRUE(install.shown(3, 36, "201.001"));
  EXPECT_TRUE(install.shown(4, 21, "ABLE, A"));
  // Covers 100.0011 in particular: a number that passed the check and was not on file would have
  // opened a new record.
  EXPECT_FALSE(install.shown_anywhere("NEW RECORD"));
  // Browsing in number order goes on from ABLE, the client last shown.
  EXPECT_TRUE(install.shown(3, 21, "200.001"));
  EXPECT_TRUE(install.shown(3, 21, "199.001"));
  RecordFile log(install.data() + "k7log.dta", LogClientRecord::kLength);
  // The chosen client was left with N, and browsing saves nothing, so no number is remembered for
  // the next run.
  EXPECT_EQ(read_log<LogClientRecord>(log).last_client_entered, std::string(12, ' '));
}

}  // namespace
}  // namespace bw::test
