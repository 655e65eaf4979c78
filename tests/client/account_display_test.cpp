// The account displays and the client sheet: the client program on small data directories,
// the figures worked out by hand from the ledger and the transactions of the fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "client/account_display.h"
#include "client/client_screens.h"
#include "client_install.h"
#include "data/expense_file.h"
#include "data/file_io.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "shared/script_console.h"
#include "support/screen_log.h"
#include "support/stand_in_lp.h"

namespace bw::test {
namespace {

// Key scripts that end a run. kDrop leaves a client and answers N, so nothing typed is saved;
// kLeave then leaves the program. A test that wants its changes kept answers Y in place of kDrop.
constexpr const char* kLeave = "{Esc}{Enter}";
constexpr const char* kDrop = "{Esc}N{Enter}";

// The number is held without its point: 100001 is the client typed and printed as 100.001. The
// opening date given here is the one the sheet prints as 01/01/26.
Client fixture_client(double number, const std::string& name) {
  Client c = new_client_record(number, MenuCommon().default_options, "010126");
  c.name = name;
  c.search_name = name.substr(0, 4);
  return c;
}

// 100.001 owes from three statements and has paid 2.00 more than was applied:
//   08/01/26 fees 5.00, advances 1.00, finance charge 3.00  (136 days on 12/15/26: bucket 4)
//   10/01/26 expenses 2.50                                    (75 days: bucket 3, 61-90)
//   12/01/26 fees 10.00 and fee tax 0.60                     (14 days: bucket 1)
//   12/05/26 a receipt of 2.00, left unapplied
// Aging with method 1 applies the receipt to the oldest finance charge (3.00 -> 1.00).
void add_ledger_client(ClientInstall& install) {
  // The client is read back after it is added, so the entries below are appended to the record as
  // the install stored it.
  Client c = fixture_client(100001, "LEDGER, L");
  const long long record = install.add(c);
  c = install.client(record);
  RecordFile ledger(install.data() + "k7ledger.dta", kLedgerEntryLength);
  // Each billing starts from a blank entry, so the amounts that `fill` leaves alone stay blank.
  // Amounts are in cents: 500 is 5.00. Billed and due are set alike because nothing has been
  // applied to these statements yet.
  auto billing = [&](const char* date, const char* stmt, auto fill) {
    auto e = decode<BillingEntry>(blank_ledger_entry());
    e.client_no = 100001;
    e.entry_date = date;
    e.stmt_no = stmt;
    fill(e);
    append_ledger_entry(ledger, c, encode(e));
  };
  billing("080126", "0001", [](BillingEntry& e) {
    e.fees_billed = e.fees_due = 500;
    e.advances_billed = e.advances_due = 100;
    e.finance_billed = e.finance_due = 300;
  });
  billing("100126", "0002", [](BillingEntry& e) { e.expenses_billed = e.expenses_due = 250; });
  billing("120126", "0003", [](BillingEntry& e) {
    e.fees_billed = e.fees_due = 1000;
    e.fee_tax_billed = e.fee_tax_due = 60;
  });
  auto receipt = decode<PaymentEntry>(blank_ledger_entry());
  receipt.client_no = 100001;
  receipt.entry_date = "120526";
  receipt.stmt_no = "0003";
  receipt.entry_type = "R";
  receipt.credit_kind = " ";
  receipt.alloc_ref = "0000";
  // The whole receipt is left unapplied, which is what makes the 2.00 of excess payments on the
  // screen.
  receipt.payment_amount = receipt.unapplied = 200;
  append_ledger_entry(ledger, c, encode(receipt));
  // The client is written last, once every entry is appended, so the master gets `c` as the
  // appends left it.
  ClientFiles files = ClientFiles::open(install.data());
  write_client(files.master, record, c);
}

// 200.001 has no ledger. Its one unbilled fee (75.00, 12/10/26) is on a final statement not
// yet posted ("U"); a deleted fee, a no-charge cost and a cost printed but not billed count
// for nothing; a receipt of 30.00 on 12/12/26 is not posted yet.
void add_unbilled_client(ClientInstall& install) {
  Client c = fixture_client(200001, "UNBILLED, U");
  const long long record = install.add(c);
  c = install.client(record);
  RecordFile fee(install.data() + "k7fee.dta", FeeTransaction::kLength);
  const struct {
    const char* status;
    double amount;
  } fees[] = {{"U", 7500}, {"D", 9999}};
  // Record numbers start at 1, hence the n - 1 into the table. Each fee names the next one and 0
  // ends the chain: 1 leads to 2, and 2 to 0.
  for (long long n = 1; n <= 2; ++n) {
    auto f = zeroed<FeeTransaction>(FeeTransaction::kLength);
    f.client_no = 200001;
    f.tr_date = "121026";
    f.fee_status = fees[n - 1].status;
    f.amount = fees[n - 1].amount;
    f.next_fee = n == 1 ? 2 : 0;
    write_fee(fee, n, f);
  }
  // The client holds both ends of the chain; they have to match the record numbers just written.
  c.fee_first = 1;
  c.fee_last = 2;
  RecordFile exp(install.data() + "k7exp.dta", ExpenseTransaction::kLength);
  const struct {
    const char* type;
    const char* bill_flag;
    const char* date;
    double amount;
  } costs[] = {{"0", "1", "121426", 1250}, {"0", "2", "121426", 800}, {"1", " ", "121226", 3000}};
  // The costs are chained the same way, 1 to 2 to 3 to 0. The first two are dated 12/14/26, later
  // than the fee and the receipt, so counting either by mistake would show in the last activity
  // date as well as in the amounts.
  for (long long n = 1; n <= 3; ++n) {
    auto t = zeroed<ExpenseTransaction>(ExpenseTransaction::kLength);
    t.client_no = 200001;
    t.tr_date = costs[n - 1].date;
    t.tr_type = costs[n - 1].type;
    t.bill_flag = costs[n - 1].bill_flag;
    t.tr_status = "P";
    t.amount = costs[n - 1].amount;
    t.next_tr = n < 3 ? static_cast<double>(n + 1) : 0;
    write_tr(exp, n, t);
  }
  c.exp_first = 1;
  c.exp_last = 3;
  ClientFiles files = ClientFiles::open(install.data());
  write_client(files.master, record, c);
}

// Both clients, aged with the limits 30, 60, 90, 0, 0.
class AccountDisplay : public testing::Test {
 protected:
  // Limit n stands at index n, so the first 0 is only a filler. The zeros after 90 add no buckets,
  // which leaves 0-30, 31-60, 61-90 and 91+. The ledger client is added first and is therefore
  // record 1, which the deletion test relies on.
  void SetUp() override {
    install.settings.aging_limits = {0, 30, 60, 90, 0, 0};
    add_ledger_client(install);
    add_unbilled_client(install);
  }
  ClientInstall install;
};

// Read as binary so that carriage returns, form feeds and printer codes arrive unchanged. A file
// that cannot be opened gives an empty string, not an error.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What rows 18-21 of each logged screen show: P past due, A activity; repeats dropped.
std::string displays_shown(const ClientInstall& install) {
  // The logged rows count from 0, so index 17 is row 18, the first row of either display.
  std::string shown;
  for (const auto& screen : install.screens()) {
    const std::string& row = screen[17];
    const char kind = row.find("0-30") != std::string::npos             ? 'P'
                      : row.find("ACTIVITY SINCE") != std::string::npos ? 'A'
                                                                        : '-';
    // Screens without a display are kept as '-' until the end, so they separate two showings of
    // the same display. P, P, -, A gives "PA", but P, -, P gives "PP": a display that went away
    // and came back counts twice.
    if (shown.empty() || shown.back() != kind) shown += kind;
  }
  std::erase(shown, '-');
  return shown;
}

TEST_F(AccountDisplay, F2ShowsThePastDueThenTheActivityByTurns) {
  // Page down goes to screen 2, where the first F2 brings the past due display and the next two
  // turn to the activity and back.
  ASSERT_EQ(install.run(std::string("100.001{Enter}{PgDn}{Wait}{F2}{Wait}{F2}{Wait}{F2}{Wait}") + kDrop + kLeave), 0)
      << install.errors();
  EXPECT_TRUE(install.shown(15, 14, "Depress F2 to retrieve and display A/R information."));
  EXPECT_EQ(displays_shown(install), "PAP");

  // Fields 13-25 with the figures, under the column headings.
  EXPECT_TRUE(install.shown(11, 26, "FEES     EXPENSES      ADVANCES  FINANCE CHG"));
  // The finance charge is shown in full, 3.00. The receipt is not taken off here but stands by
  // itself as the excess payment two rows below.
  EXPECT_TRUE(install.shown(12, 1, "AMOUNT DUE:             15.00         2.50          1.00         3.00"));
  EXPECT_TRUE(install.shown(13, 1, "SALES TAX DUE:           0.60         0.00          0.00"));
  EXPECT_TRUE(install.shown(14, 1, "BILLED WIP:              0.00            BILLED WIP TAX:             0.00"));
  EXPECT_TRUE(install.shown(15, 1, "LAST STATEMENT DATE: 12/01/26            EXCESS PAYMENTS:            2.00"));
  EXPECT_TRUE(install.shown(16, 1, "LAST PAYMENT DATE:   12/05/26            LAST PAYMENT AMOUNT:        2.00"));

  // Limits 30, 60, 90, 0, 0: four buckets; the finance charge left (1.00) is not shown.
  EXPECT_TRUE(install.shown(18, 1, "              0-30       31-60       61-90         91+"));
  // Fees include their tax: 10.00 + 0.60 in the first bucket, and the untaxed 5.00 in the last.
  EXPECT_TRUE(install.shown(19, 1, "FEES:        10.60        0.00        0.00        5.00"));
  // Costs are expenses and advances together: the 2.50 of expenses is 75 days old and the 1.00 of
  // advances 136.
  EXPECT_TRUE(install.shown(20, 1, "COSTS:        0.00        0.00        2.50        1.00"));
  EXPECT_TRUE(install.shown(21, 1, "TOTAL:       10.60        0.00        2.50        6.00"));

  // The previous balance: 15.00 + 2.50 + 1.00 + 3.00 + 0.60 - 2.00.
  EXPECT_TRUE(install.shown(18, 15, "*** ACTIVITY SINCE LAST STATEMENT ON 12/01/26 ***"));
  EXPECT_TRUE(install.shown(20, 1, "PREV. BALANCE:       20.10    PAYMENTS:         0.00     BAL DUE:       20.10"));
  // There is no unbilled work or new payment, so the current balance equals the previous one.
  EXPECT_TRUE(install.shown(21, 57, "CURR BAL:       20.10"));

  // The hint line says which display F2 brings next (broken over rows 23 and 24).
  EXPECT_TRUE(install.shown_anywhere("F2-Display ACTIVITY SINCE LAST STATEMENT, F5-Print CLIENT Information"));
  EXPECT_TRUE(install.shown_anywhere("F2-Display PAST DUE INFORMATION,"));
  EXPECT_FALSE(std::filesystem::exists(install.data() + "k7ledg00.tmp"));  // deleted at the exit
}

// The data tool ages the same ledger for 12/15/26, the date the client program prints as today, so
// both must reach the same amounts.
TEST_F(AccountDisplay, TheFiguresAgreeWithTheAgingOfTheDataTool) {
  std::string out;
  ASSERT_EQ(install.data_tool("aging " + install.data() + " --client 100.001 --date 121526 --json", out), 0) << out;
  const nlohmann::json aging = nlohmann::json::parse(out);
  // The same figures as on screen 2 above, in cents.
  EXPECT_EQ(aging["fees_due_total"].get<double>() - aging["unapplied_fee_payments"].get<double>(), 1500);
  EXPECT_EQ(aging["expenses_due_total"], 250);
  EXPECT_EQ(aging["advances_due_total"], 100);
  // The total stays at 300 although the grid below has only 100 of finance left: the receipt of
  // 200 is applied in the grid, not in the totals.
  EXPECT_EQ(aging["finance_due_total"], 300);
  EXPECT_EQ(aging["fee_tax_due_total"], 60);
  EXPECT_EQ(aging["unapplied_receipts"], 200);
  EXPECT_EQ(aging["last_billing_date"], "120126");
  EXPECT_EQ(aging["last_payment_date"], "120526");
  EXPECT_EQ(aging["last_payment_amount"], 200);
  EXPECT_EQ(aging["aging_grid"][0], nlohmann::json({1060, 0, 0, 0}));
  EXPECT_EQ(aging["aging_grid"][2], nlohmann::json({0, 250, 0, 0}));
  // Bucket 4 holds the statement of 08/01/26: fees 500, no expenses, advances 100, and finance 300
  // - 200 = 100.
  EXPECT_EQ(aging["aging_grid"][3], nlohmann::json({500, 0, 100, 100}));
}

TEST_F(AccountDisplay, TheActivityOfAClientWithoutLedgerShowsItsUnbilledWorkAndThePendingMark) {
  // Two F2 keys in a row pass the past due display and stop at the activity, the only one checked
  // here.
  ASSERT_EQ(install.run(std::string("200.001{Enter}{PgDn}{Wait}{F2}{F2}{Wait}") + kDrop + kLeave), 0)
      << install.errors();
  // Without a ledger the notice stands at the message line, not at row 15.
  EXPECT_TRUE(install.shown(22, 14, "Depress F2 to retrieve and display A/R information."));
  EXPECT_FALSE(install.shown(15, 14, "Depress F2"));
  EXPECT_TRUE(install.shown(18, 15, "*** ACTIVITY SINCE LAST STATEMENT ON (NO STMT) ***"));
  // Only the fee of 75.00 counts. The deleted fee of 99.99 and the costs of 12.50 and 8.00 would
  // show here if they were taken in.
  EXPECT_TRUE(install.shown(19, 1, "FEES:                75.00    EXPS/ADVS:        0.00       TOTAL:       75.00"));
  // The balance due is 0.00 - 30.00; the asterisk marks the receipt that is not posted yet.
  EXPECT_TRUE(install.shown(20, 1, "PREV. BALANCE:        0.00    PAYMENTS:        30.00     BAL DUE:      -30.00*"));
  // The current balance adds the unbilled work to the balance due: 75.00 - 30.00 = 45.00. The last
  // activity is the date of the fee, while the receipt has its own date beside it.
  EXPECT_TRUE(install.shown(21, 1, "LAST ACTIVITY:    12/10/26    PAYMENT DATE: 12/12/26    CURR BAL:       45.00"));
}

TEST_F(AccountDisplay, AClientWithoutLedgerKeepsTheOpeningBalancesBeingEntered) {
  // Fees due 12.34 typed in field 13, back to field 1 by the page keys, F2 there.
  ASSERT_EQ(install.run(std::string("200.001{Enter}{PgDn}{Enter}{Enter}{Enter}12.34{Enter}{PgUp}{PgDn}{F2}{Wait}") +
                        kDrop + kLeave),
            0)
      << install.errors();
  EXPECT_EQ(displays_shown(install), "P");
  const auto screens = install.screens();
  // Both have to be on one logged screen. The typed amount alone would also be found on screens
  // from before F2, which would prove nothing about what F2 does to it.
  bool shown_with_display = false;
  for (const auto& screen : screens)
    if (screen[17].find("0-30") != std::string::npos && row_text_part(screen[11], 19, 11) == "      12.34")
      shown_with_display = true;
  EXPECT_TRUE(shown_with_display);
}

TEST_F(AccountDisplay, DisplayModeTurnsToScreenTwoForF2AndPrintsOnF5) {
  // In this mode F2 is pressed on screen 1 and has to turn the page itself. The client is left by
  // a single escape, with no N for a save question as in kDrop.
  install.settings.run_mode = 2;
  install.settings.printer.device = install.file("printer.out");
  ASSERT_EQ(install.run(std::string("100.001{Enter}{Wait}{F2}{Wait}{F5}{Wait}{Esc}") + kLeave), 0) << install.errors();
  EXPECT_TRUE(install.shown(1, 68, " SCREEN 2"));
  EXPECT_EQ(displays_shown(install), "P");
  EXPECT_NE(file_text(install.file("printer.out")).find("LAST STATEMENT DATE: 12/01/26"), std::string::npos);
}

TEST_F(AccountDisplay, TheDeletionDialogueOffersTheDisplays) {
  // The word DELETE typed in the field after the number opens the dialogue. F2 is pressed there
  // twice, and the final N refuses the deletion.
  ASSERT_EQ(install.run(std::string("100.001{Enter}DELETE{Enter}{Wait}{F2}{F2}{Wait}N{Enter}") + kLeave), 0)
      << install.errors();
  EXPECT_TRUE(install.shown(15, 14, "Depress F2 to retrieve and display A/R information."));
  EXPECT_TRUE(install.shown(23, 10, "F2-Display PAST DUE INFORMATION, F5-Print CLIENT Information"));
  // The display starts with the past due information here too, then turns to the activity.
  EXPECT_EQ(displays_shown(install), "PA");
  EXPECT_TRUE(install.shown(20, 1, "PREV. BALANCE:       20.10"));
  EXPECT_EQ(install.client(1).tk_primary, "001");  // answered N: not deleted
}

// Drawn straight to a scripted console because blinking is a matter of colour, which a check of
// the text cannot see. Both values of `deleting` are tried: the text must stay the same and only
// the colour may change.
TEST(AccountDisplays, AmountsOfAClientAboutToBeDeletedBlink) {
  ScriptConsole console({});
  ScreenSettings settings;
  Screen screen(console, settings);
  AccountFigures figures;
  figures.fees_due = 1500;
  figures.unbilled.fees = 7500;
  for (const bool deleting : {false, true}) {
    show_activity(screen, figures, deleting);
    EXPECT_EQ(console.row_text(19).substr(15, 11), "      75.00");
    // Blinking is carried in the foreground number itself, added to the normal colour.
    const int blinking = settings.normal_colour + kBlinking;
    // Comparing with `deleting` checks both directions: the amount blinks before a deletion and
    // stays steady otherwise. Column 25 lies within the digits of the amount.
    EXPECT_EQ(console.cell(19, 25).colour.foreground == blinking, deleting);  // unbilled fees
    EXPECT_EQ(console.cell(20, 25).colour.foreground == blinking, deleting);  // previous balance
    // An amount of zero stays steady even when the client is about to be deleted.
    EXPECT_NE(console.cell(20, 51).colour.foreground, blinking);              // payments: 0
  }
}

// Cuts the sheet at each carriage return and line feed. What follows the last pair is dropped, so
// "A\r\nB\r\n\f" gives A and B and the closing form feed does not count as a line.
std::vector<std::string> sheet_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  return lines;
}

// The whole line has to be equal, trailing blanks included; a line that merely contains the text
// is not enough.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ClientSheet, PrintsEveryFieldWithItsPromptOnOnePage) {
  // The bill-to address is a screen of its own that the sheet prints only when the option is Y, so
  // the sheet is checked both without it and with it.
  for (const char* bill_to : {"N", "Y"}) {
    ClientInstall install;
    install.settings.printer.device = install.file("printer.out");
    Client c = fixture_client(300001, "SHEET, S");
    c.hourly_rate = 15000;
    c.opt_bill_to = bill_to;
    install.add(c);
    // Three page downs lead from screen 1 to screen 4, where the first bill-to line is typed. It
    // is not saved, so the sheet has to print what is on the screen.
    const std::string keys = std::string(bill_to) == "Y" ? "{PgDn}{PgDn}{PgDn}ATTN: BILLING{Enter}" : "";
    ASSERT_EQ(install.run("300.001{Enter}" + keys + "{F5}{Wait}" + kDrop + kLeave), 0) << install.errors();
    const std::string bytes = file_text(install.file("printer.out"));
    // The set-up codes, three blank lines, the sheet and one form feed at its end.
    ASSERT_TRUE(bytes.starts_with("\x1B@\r\n\r\n\r\nDATE PRINTED: 12/15/26\r\n\r\nCLIENT:           300.001\r\n"));
    // The search finds the first form feed, so finding it at the last byte proves both that there
    // is just one and that nothing follows it.
    EXPECT_EQ(bytes.find('\f'), bytes.size() - 1);
    const std::vector<std::string> lines = sheet_lines(bytes);
    EXPECT_LT(lines.size(), 60u);
    EXPECT_TRUE(has_line(lines, "NAME (LAST/FIRST):  SHEET, S"));
    EXPECT_TRUE(has_line(lines, "DATE OPENED:        01/01/26 BILLING RATE CODE: 1     HOURLY RATE:  150.00"));
    EXPECT_TRUE(has_line(lines, "BUDGET HOURS:        0.00    BUDGET AMOUNT:        0.00"));
    EXPECT_TRUE(has_line(lines, "                         FEES     EXPENSES      ADVANCES  FINANCE CHG"));
    EXPECT_TRUE(has_line(lines, "AMOUNT DUE:              0.00         0.00          0.00         0.00"));
    EXPECT_TRUE(has_line(lines, "LAST STATEMENT DATE: MM/DD/YY            EXCESS PAYMENTS:            0.00"));
    EXPECT_TRUE(has_line(lines, "                     *** BILLING STATEMENT OPTIONS ***"));
    // The prompts come from the screen tables themselves, so a field added to a screen is expected
    // on the sheet without a change here.
    for (const ClientScreenTable& table : client_screen_tables()) {
      if (table.number == 4 && std::string(bill_to) == "N") continue;
      // A colon is expected only after prompts that have a position on the screen.
      for (const ClientFieldRow& row : table.rows)
        EXPECT_NE(bytes.find(client_prompt(row, install.settings) + (row.prompt_pos ? ":" : "")), std::string::npos)
            << row.prompt;
    }
    EXPECT_EQ(bytes.find("BILL TO ADDRESS") != std::string::npos, std::string(bill_to) == "Y");
    if (std::string(bill_to) == "Y") {
      EXPECT_TRUE(has_line(lines, "BILL TO ADDRESS LINE 1: ATTN: BILLING"));
    }
  }
}

TEST(ClientSheet, APrinterOutOfPaperIsAskedForAgainAndTheSheetGoesOn) {
  ClientInstall install;
  install.settings.printer.device = install.file("printer.out");
  install.settings.printer.sheet_top_lines = 1;
  install.add(fixture_client(300001, "SHEET, S"));
  std::string whole;
  {
    // The faulty file access is in place for this block only; `seam` is declared after `io` and so
    // is destroyed before it. The client program runs in this process because a fault set up here
    // would not reach a separate one.
    FaultInjectingFileIo io;
    ScopedFileIo seam(io);
    // The top line after the set-up codes finds the printer out of paper; "x" answers.
    io.fail_nth(FaultInjectingFileIo::Op::SequentialWrite, 2, ENOSPC);
    ASSERT_EQ(install.run_in_this_process(std::string("300.001{Enter}{F5}x{Wait}") + kDrop + kLeave), 0);
  }
  EXPECT_TRUE(install.shown(22, 1, "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE"));
  const std::string bytes = file_text(install.file("printer.out"));
  // The answer resumes the sheet at the line that failed: the set-up codes and the single top line
  // each appear once, neither lost nor doubled.
  EXPECT_TRUE(bytes.starts_with("\x1B@\r\nDATE PRINTED: 12/15/26\r\n")) << bytes;
  EXPECT_EQ(bytes.find('\f'), bytes.size() - 1);
}

TEST(ClientSheet, APrinterThatCannotBeOpenedIsAskedForAgainAndGivingUpKeepsWhatWasTyped) {
  ClientInstall install;
  install.settings.printer.device = install.file("switched-off/printer.out");  // its folder is missing
  install.add(fixture_client(300001, "SHEET, S"));
  // An address typed, then F5 at the next field: "x" tries the printer again, escape gives
  // up the sheet; the screen takes the save.
  ASSERT_EQ(install.run(std::string("300.001{Enter}{Enter}{Enter}9 NEW ROAD{Enter}{F5}x{Esc}{Wait}{Esc}Y{Enter}") + kLeave),
            0)
      << install.errors();
  const auto screens = install.screens();
  // Index 21 is row 22, the message line.
  const auto waiting = [](const std::vector<std::string>& screen) {
    return screen[21].starts_with("PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE");
  };
  EXPECT_EQ(std::count_if(screens.begin(), screens.end(), waiting), 2);  // the first try and the second
  EXPECT_FALSE(install.shown_anywhere("ERROR #"));
  // After giving up: screen 1 as it was left, the typed address in its place.
  const auto last_wait = std::find_if(screens.rbegin(), screens.rend(), waiting);
  // These two checks guard the step below: the message must have been shown, and it must not be on
  // the last logged screen, since then no later screen would exist to step to.
  ASSERT_NE(last_wait, screens.rend());
  ASSERT_NE(last_wait, screens.rbegin());
  // The search runs backwards, so stepping back with `prev` on a reverse iterator moves forward in
  // time, to the screen logged right after the last message.
  const std::vector<std::string>& back = *std::prev(last_wait);
  EXPECT_EQ(back[5].substr(20, 10), "9 NEW ROAD");
  // Seventeen blanks cover the words PRINTER NOT READY, so the message has been wiped.
  EXPECT_EQ(back[21].substr(0, 17), std::string(17, ' '));
  // The blank after the address shows that the "x" given to the printer message was not taken as
  // typed text.
  EXPECT_EQ(install.client(1).addr1.substr(0, 11), "9 NEW ROAD ");
  // A missing folder is not made on the way to the printer file.
  EXPECT_FALSE(std::filesystem::exists(install.file("switched-off")));
}

TEST(ClientSheet, ThroughAPrintQueueEachSheetIsAJobOfItsOwn) {
  StandInLp lp;
  // Only the first job is refused; the repeat and the second sheet are accepted.
  lp.refuse_next(1);
  ClientInstall install;
  install.settings.printer.device = "lp:front-desk";
  install.settings.printer.sheet_top_lines = 1;
  install.add(fixture_client(300001, "SHEET, S"));
  // The first sheet finds the queue refusing it: "x" answers the printer message.
  ASSERT_EQ(install.run(std::string("300.001{Enter}{F5}x{Wait}{F5}{Wait}") + kDrop + kLeave), 0) << install.errors();
  EXPECT_TRUE(install.shown(22, 1, "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE"));
  // Three jobs for two sheets: the refused one, its repeat and the second F5. Stopping here on
  // another count keeps the loop from asking for a job that was never sent.
  ASSERT_EQ(lp.calls(), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(lp.arguments(n), (std::vector<std::string>{"-d", "front-desk"}));
    EXPECT_EQ(lp.parent(n), "bwedclnt");
    // Every job has to start with the set-up codes and end in its one form feed, so a refused
    // sheet is sent again from its beginning, not from where it stopped.
    EXPECT_TRUE(lp.job(n).starts_with("\x1B@\r\nDATE PRINTED: 12/15/26\r\n")) << lp.job(n);
    EXPECT_EQ(lp.job(n).find('\f'), lp.job(n).size() - 1);
  }
}

TEST(ClientSheet, EscWhilePrintingEndsTheSheetWithItsFormFeed) {
  ClientInstall install;
  install.settings.printer.device = install.file("printer.out");
  install.settings.printer.sheet_top_lines = 1;
  install.add(fixture_client(300001, "SHEET, S"));
  ASSERT_EQ(install.run(std::string("300.001{Enter}{F5}{Ahead}{Esc}{Wait}") + kDrop + kLeave), 0) << install.errors();
  // The escape takes effect after the set-up codes and the one top line, before the date is
  // printed. The form feed still goes out, so the next sheet starts on a new page.
  EXPECT_EQ(file_text(install.file("printer.out")), "\x1B@\r\n\f");
}

}  // namespace
}  // namespace bw::test
