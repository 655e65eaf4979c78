// The client screen tables and the furniture painted around their fields.
#include "client/client_screens.h"

#include <algorithm>
#include <array>

#include "data/text.h"
#include "shared/prompts.h"
#include "shared/screen_frame.h"

namespace bw {

namespace {

// Holds the fields of the four client screens as constant rows and paints the fixed texts around
// them. Each screen's rows go into kTables, which client_screen_tables hands out whole;
// client_prompt then fills the settings' words into a row's prompt. Positions pack row and column
// into one number, so 1039 is row 10, column 40. Rows have no number of their own: a field is
// known elsewhere by its place in its table, counted from 1, so the order of the rows is part of
// the contract.
constexpr ClientFieldRow kScreen1[] = {
    {400, "NAME (LAST/FIRST)", 420, "PA", 50, "name", 0},
    {500, "NAME SEARCH", 520, "PA", 8, "search_name", 0},
    {600, "ADDRESS LINE 1", 620, "PA", 35, "addr1", 0},
    {700, "ADDRESS LINE 2", 720, "PA", 35, "addr2", 0},
    {800, "ADDRESS LINE 3", 820, "PA", 35, "addr3", 0},
    {900, "CITY", 920, "PA", 20, "city", 0},
    {1000, "STATE/PROVINCE", 1020, "PA", 3, "state", 0},
    {1039, "ZIP/POSTAL CODE", 1056, "PA", 10, "zip", 0},
    {1100, "CONTACT NAME", 1120, "PA", 25, "contact", 0},
    {1149, "PHONE", 1156, "PA", 12, "phone", 0},
    {1200, "WORK DESCRIPTION", 1220, "PA", 50, "work_desc", 0},
    {1300, "MISCELLANEOUS #1", 1320, "PA", 35, "misc1", 0},
    {1400, "MISCELLANEOUS #2", 1420, "PA", 35, "misc2", 0},
    {1500, "MISCELLANEOUS #3", 1520, "PA", 35, "misc3", 0},
    {1600, "DATE OPENED", 1620, "M", 6, "date_opened", 0},
    {1629, "BILLING RATE CODE", 1648, "N", 1, "rate_code", 0},
    {1654, "HOURLY RATE", 1667, "AD", 11.2, "hourly_rate", 0},
    {1700, "PRIMARY {tk}", 1720, "N", 3, "tk_primary", 0},
    {1729, "SEC. {tk}", 1746, "N", 3, "tk_secondary", 0},
    {1754, "ORIG. {tk}", 1772, "N", 3, "tk_originating", 0},
    {1800, "PRIMARY RECEIPT %", 1820, "N", 3, "pct_primary", 0},
    {1829, "SEC. RECEIPT %", 1846, "N", 3, "pct_secondary", 0},
    {1854, "ORIG. RECEIPT %", 1872, "N", 3, "pct_originating", 0},
    {1900, "BILLING CATEGORY", 1920, "N", 3, "category", 0},
};

// Twelve rows come before the value slots, which makes AMOUNT DUE field 13 and LAST PAYMENT AMOUNT
// field 25. load_rest and OpeningBalances::from_slots use these numbers, so a row put in or taken
// out here must be matched by kFirstBalanceField and the numbers written out there. The first row
// leaves its entry position at 0 because its prompt grows and shrinks with the timekeeper word.
// The element counts from 0, so LEVEL 1 is level_rate element 0.
constexpr ClientFieldRow kScreen2[] = {
    {500, "{tk} LEVEL RATE OR CODE? (R/C/N)", 0, "A", 1, "level_mode", 0},
    {604, "LEVEL 1", 613, "AD", 7.2, "level_rate", 0},
    {633, "LEVEL 2", 642, "AD", 7.2, "level_rate", 1},
    {662, "LEVEL 3", 671, "AD", 7.2, "level_rate", 2},
    {704, "LEVEL 4", 713, "AD", 7.2, "level_rate", 3},
    {733, "LEVEL 5", 742, "AD", 7.2, "level_rate", 4},
    {762, "LEVEL 6", 771, "AD", 7.2, "level_rate", 5},
    {804, "LEVEL 7", 813, "AD", 7.2, "level_rate", 6},
    {833, "LEVEL 8", 842, "AD", 7.2, "level_rate", 7},
    {862, "LEVEL 9", 871, "AD", 7.2, "level_rate", 8},
    {900, "BUDGET HOURS", 914, "D", 11.2, "budget_hours", 0},
    {929, "BUDGET AMOUNT", 944, "D", 11.2, "budget_amount", 0},
    {1200, "AMOUNT DUE", 1218, "D", 11.2, "", 0},  // fees due
    {0, "", 1231, "D", 11.2, "", 0},               // expenses due
    {0, "", 1245, "D", 11.2, "", 0},               // advances due
    {0, "", 1258, "D", 11.2, "", 0},               // finance charge due
    {1300, "SALES TAX DUE", 1321, "D", 8.2, "", 0},  // fee sales tax due
    {0, "", 1334, "D", 8.2, "", 0},                  // expense sales tax due
    {0, "", 1348, "D", 8.2, "", 0},                  // advance sales tax due
    {1400, "BILLED WIP", 1418, "AD", 11.2, "", 0},
    {1441, "BILLED WIP TAX", 1465, "AD", 8.2, "", 0},
    {1500, "LAST STATEMENT DATE", 1521, "M", 6, "", 0},
    {1541, "EXCESS PAYMENTS", 1562, "AD", 11.2, "", 0},
    {1600, "LAST PAYMENT DATE", 1621, "M", 6, "", 0},
    {1641, "LAST PAYMENT AMOUNT", 1662, "D", 11.2, "", 0},
};

// Field 18, FEE FORMAT CODE, opens the second block after the empty row 16, and client_sheet_lines
// tests for that number to leave its blank line, so a row added above it shifts the gap on paper.
// FINANCE CHARGE is a text field three wide because it takes "N" as well as a number up to 999.
// BILL TO decides whether screen 4 is entered: an answer other than "N" makes last_screen return
// 4.
constexpr ClientFieldRow kScreen3[] = {
    {700, "PROGRESS BILLING? (Y/N)", 730, "A", 1, "opt_progress", 0},
    {735, "COVER STATEMENT? (D,S,N)", 764, "A", 1, "opt_cover", 0},
    {800, "BILLING FREQUENCY (A-Z)", 830, "A", 1, "opt_frequency", 0},
    {835, "ARCHIVE TRANS? (D,S,N)", 864, "A", 1, "opt_archive", 0},
    {900, "PRINT PAST DUE MSG? (D,S,N)", 930, "A", 1, "opt_past_due_msg", 0},
    {935, "FINANCE CHARGE? (0-999,N)", 964, "A", 3, "opt_finance", 0},
    {1000, "PRINT INITIALS? (Y/N)", 1030, "A", 1, "opt_initials", 0},
    {1035, "FEE SALES TAX (0-9)", 1064, "A", 1, "opt_fee_tax", 0},
    {1100, "INVOICE/STATEMENT? (I/S)", 1130, "A", 1, "opt_invoice", 0},
    {1135, "EXPENSE SALES TAX (0-9)", 1164, "A", 1, "opt_exp_tax", 0},
    {1200, "PAYMENT ALLOC METHOD (1-5)", 1230, "A", 1, "opt_alloc", 0},
    {1235, "ADVANCE SALES TAX (0-9)", 1264, "A", 1, "opt_adv_tax", 0},
    {1300, "PRINT DATE ON FEES? (Y/N)", 1330, "A", 1, "opt_fee_dates", 0},
    {1335, "COMBINE {client6} FILES? (Y/N)", 1364, "A", 1, "opt_combine", 0},
    {1400, "BILLABLE/NON-BILLABLE? (B/N)", 1430, "A", 1, "opt_billable", 0},
    {1435, "TRUST INTEGRATION? (D,S,N)", 1464, "A", 1, "opt_trust", 0},
    {1500, "BILL TO? (Y,D,N)", 1530, "A", 1, "opt_bill_to", 0},
    {1700, "FEE FORMAT CODE", 1721, "A", 1, "fmt_fee", 0},
    {1735, "FEE SUBTOTAL FORMAT CODE", 1761, "A", 1, "fmt_fee_subtotal", 0},
    {1800, "PARAGRAPH FORMAT", 1821, "A", 1, "fmt_paragraph", 0},
    {1835, "FEE RECAP CODE", 1861, "A", 1, "fmt_fee_recap", 0},
    {1900, "EXPENSE FORMAT CODE", 1921, "A", 1, "fmt_expense", 0},
    {1935, "ADVANCE FORMAT CODE", 1961, "A", 1, "fmt_advance", 0},
};

// The bound name is looked up in the bill-to record here, not in the client record as on the other
// screens. The five rows are elements 0 to 4 of one field, billto_line.
constexpr ClientFieldRow kScreen4[] = {
    {500, "BILL TO ADDRESS LINE 1", 524, "PA", 35, "billto_line", 0},
    {600, "BILL TO ADDRESS LINE 2", 624, "PA", 35, "billto_line", 1},
    {700, "BILL TO ADDRESS LINE 3", 724, "PA", 35, "billto_line", 2},
    {800, "BILL TO ADDRESS LINE 4", 824, "PA", 35, "billto_line", 3},
    {900, "BILL TO ADDRESS LINE 5", 924, "PA", 35, "billto_line", 4},
};

// Screen n stands at index n - 1, so the order must follow the screen numbers. Each entry only
// points at its rows, which are constants and live as long as the program. The array size is
// kClientScreens: a fifth screen without a larger constant does not compile, while a larger
// constant without a new entry leaves an empty table at the end.
constexpr std::array<ClientScreenTable, kClientScreens> kTables{{
    {1, 2100, kScreen1},
    {2, 2200, kScreen2},
    {3, 2100, kScreen3},
    {4, 1100, kScreen4},
}};

// Replaces the first occurrence only, which is enough because no prompt in the tables holds the
// same token twice. Text without the token comes back unchanged.
std::string replaced(std::string text, const std::string& token, const std::string& word) {
  const auto at = text.find(token);
  if (at != std::string::npos) text.replace(at, token.size(), word);
  return text;
}

}  // namespace

std::span<const ClientScreenTable> client_screen_tables() { return kTables; }

// With the word CLIENT, "COMBINE {client6} FILES? (Y/N)" becomes 27 characters. From column 36 it
// fills columns 36 to 62, the ":" takes 63 and the entry stands at 65, so a longer word would run
// into the entry; hence the cut to six characters.
std::string client_prompt(const ClientFieldRow& row, const MenuCommon& settings) {
  return replaced(replaced(row.prompt, "{tk}", settings.timekeeper_word), "{client6}",
                  settings.client_word.substr(0, 6));
}

std::string client_title(const MenuCommon& settings, bool display_only) {
  return display_only ? "< DISPLAY " + settings.client_word + " INFORMATION >"
                      : "< ADD/CHANGE/DELETE " + settings.client_word + " INFORMATION >";
}

// The frame has to come first: it starts from a cleared screen, and the screen number is then
// painted into its top row.
void draw_client_frame(Screen& screen, const MenuCommon& settings, bool display_only, int screen_number) {
  draw_frame(screen.console(), screen.settings(), client_title(settings, display_only));
  show_prompt(screen, 1, 68, " SCREEN " + std::to_string(screen_number));
}

void show_client_row3(Screen& screen, const MenuCommon& settings, const std::string& number, const std::string& name) {
  // Without blanking the row, a shorter name or number would leave the end of the previous one
  // standing.
  blank_row(screen, 3);
  show_prompt(screen, 3, 1, settings.client_word + ":");
  show_prompt(screen, 3, 13, number);
  // "NAME: " takes columns 26 to 31 and the name 32 to 77; the name field itself holds 50
  // characters, so the last four may not show.
  show_prompt(screen, 3, 26, "NAME: " + name.substr(0, 46));
}

// Each heading ends ten columns to the right of where its entry on row 12 begins: the fees entry
// starts at column 19 and FEES ends at 29, the expenses entry at 32 and EXPENSES ends at 42.
// client_sheet_lines repeats the same columns, so move both together.
void show_balance_headings(Screen& screen) {
  show_prompt(screen, 11, 26, "FEES");
  show_prompt(screen, 11, 35, "EXPENSES");
  show_prompt(screen, 11, 49, "ADVANCES");
  show_prompt(screen, 11, 59, "FINANCE CHG");
}

void show_options_heading(Screen& screen) { show_prompt(screen, 5, 24, "*** BILLING STATEMENT OPTIONS ***"); }

}  // namespace bw
