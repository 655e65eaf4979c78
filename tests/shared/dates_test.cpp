// Dates: the entry field with its month, day and February rules, comparison forms and day numbers.
#include "shared/dates.h"

#include <gtest/gtest.h>

#include "shared/script_console.h"

namespace bw {
namespace {

constexpr int kPosition = 516;  // row 5, column 17

struct Entry {
  const char* start;
  const char* keys;
  bool escape_allowed;
  // Expected:
  const char* date;
  const char* ending;  // "" accepted, "back", "abort"
  int bells;
};

const Entry kEntries[] = {
    {"010195", "022901{Enter}{Enter}", false, "02/28/01", "", 1},
    {"010195", "022900{Enter}", false, "02/29/00", "", 0},
    {"010195", "04313095{Enter}", false, "04/30/95", "", 1},
    {"010195", "1312{Enter}{Enter}", false, "12/01/95", "", 1},
    {"031595", "{Enter}", false, "03/15/95", "", 0},
    {"031595", "06{Left}{Left}", false, "03/15/95", "back", 0},
    {"031595", "0612{Left}15{Enter}", false, "06/15/95", "", 0},
    {"031595", "{Esc}", true, "03/15/95", "abort", 0},
    {"031595", "{Esc}{Enter}", false, "03/15/95", "", 0},
    {"010195", "1100{Enter}1131{Enter}", false, "11/11/31", "", 2},
    // A month typed over and Enter back at its first position: the day is still asked and checked.
    {"123195", "0{CtrlLeft}{Enter}{Enter}28{Enter}", false, "02/28/95", "", 1},
    // A new month, then back out of the day to it: Enter there does not keep a day the new
    // month does not have.
    {"013195", "04{Left}{Enter}30{Enter}", false, "04/30/95", "", 0},
    {"012995", "02{Left}{Enter}{Enter}{Enter}{Enter}", false, "02/28/95", "", 1},
    // The date handed in is kept as it is, even with a day its month does not have.
    {"043195", "{Enter}", false, "04/31/95", "", 0},
};

// Dates that may stay unset (the client screens' type M): the placeholders are kept only
// as a whole, a typed 0 is refused, and the year has to be typed.
const Entry kPlaceholderEntries[] = {
    {"MMDDYY", "{Enter}", false, "MM/DD/YY", "", 0},
    {"MMDDYY", "00031526{Enter}", false, "03/15/26", "", 1},
    {"031526", "030015{Enter}", false, "03/15/26", "", 1},
    {"MMDDYY", "0315{Enter}00{Enter}", false, "03/15/00", "", 1},
    {"MMDDYY", "03{Enter}26{Enter}{Enter}15{Enter}", false, "03/15/26", "", 1},
};

TEST(DateEntry, PlaceholdersStayOnlyAsAWholeDate) {
  for (const Entry& e : kPlaceholderEntries) {
    SCOPED_TRACE(std::string(e.start) + " " + e.keys);
    ScriptConsole console(parse_key_script(e.keys));
    Screen screen(console, ScreenSettings{});
    DateParts date = DateParts::from_mmddyy(e.start);
    const DateEntryResult r = date_entry(screen, kPosition, date, {.placeholders = true});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(date.display(), e.date);
    EXPECT_EQ(console.bells(), e.bells);
    EXPECT_EQ(console.keys_left(), 0u);
  }
}

TEST(DateEntry, KeySequences) {
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(std::string(e.start) + " " + e.keys);
    ScriptConsole console(parse_key_script(e.keys));
    Screen screen(console, ScreenSettings{});
    DateParts date = DateParts::from_mmddyy(e.start);
    DateEntryResult r;
    ASSERT_NO_THROW(r = date_entry(screen, kPosition, date, {.escape_allowed = e.escape_allowed}));
    const std::string ending = screen.aborted() ? "abort" : r.back ? "back" : "";
    EXPECT_EQ(ending, e.ending);
    EXPECT_EQ(r.accepted, ending.empty());
    EXPECT_EQ(date.display(), e.date);
    EXPECT_EQ(console.row_text(5).substr(16, 8), e.date);
    EXPECT_EQ(console.bells(), e.bells);
    EXPECT_EQ(console.keys_left(), 0u);
  }
}

TEST(DateEntry, PartsInTheNormalColourSlashesInTheInputColour) {
  ScreenSettings settings;
  settings.normal_colour = 3;
  settings.input_colour = 14;
  ScriptConsole console({});
  Screen screen(console, settings);
  show_date(screen, kPosition, DateParts::from_mmddyy("123199"));
  EXPECT_EQ(console.row_text(5).substr(16, 8), "12/31/99");
  EXPECT_EQ(console.cell(5, 17).colour.foreground, 3);
  EXPECT_EQ(console.cell(5, 19).colour.foreground, 14);
  EXPECT_EQ(console.cell(5, 22).colour.foreground, 14);
  EXPECT_EQ(console.cell(5, 23).colour.foreground, 3);
}

TEST(Dates, CenturyDigitAndComparisonForm) {
  EXPECT_EQ(comparison_form("031505"), "1050315");
  EXPECT_EQ(comparison_form("031595"), "0950315");
  EXPECT_EQ(century_digit("69"), "1");
  EXPECT_EQ(century_digit("70"), "0");
  EXPECT_EQ(century_digit("00"), "1");
  EXPECT_LT(comparison_form("123199"), comparison_form("010100"));
}

TEST(Dates, DayNumbers) {
  EXPECT_EQ(day_number("123169"), 62050);
  EXPECT_EQ(day_number("010170"), 25551);
  EXPECT_GT(day_number("123169"), day_number("010170"));
  EXPECT_EQ(day_number("030100") - day_number("022800"), 1);  // leap days are not counted
  EXPECT_EQ(day_number("123199"), 99 * 365 + 334 + 31);
  EXPECT_EQ(day_number(""), 0);
  EXPECT_EQ(day_number("000000"), 0);
  EXPECT_EQ(day_number("130195"), 95 * 365 + 1);  // a damaged month counts no days before it
}

}  // namespace
}  // namespace bw
