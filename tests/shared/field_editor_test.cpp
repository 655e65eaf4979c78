// The field editor: key sequences and what the user ends with on the screen and in the result.
#include "shared/field_editor.h"

#include <gtest/gtest.h>

#include "shared/script_console.h"

namespace bw {
namespace {

// Positions are 100 times the row plus the column less 1: 5 * 100 + 10 - 1 = 509.
constexpr int kPosition = 509;  // row 5, column 10

// One editing session: the field as the caller asks for it, the keys, and everything that can be
// seen afterwards. The keys must be exactly enough to end the field, since a script that runs out
// throws and keys left over fail the test.
struct Case {
  const char* type;
  // Whole width and decimals in one number: 7.2 is seven columns including point and sign, two of
  // them decimals, which leaves four whole digits. 5.0 has five columns and no point.
  double size;
  const char* value;
  const char* keys;
  const char* options;  // E escape, P page keys, T truncate, C clear allowed
  // Both zero means no range. For fields with decimals the limits count in the last decimal place:
  // with a maximum of 5000, 99.99 (9999) is refused and 50 (5000) is accepted.
  double minimum, maximum;
  // Expected:
  const char* result;
  // The value without its decimal point, so 12.50 gives 1250. It is 0 for text, and also when the
  // field is left by going back, even if it holds "12".
  long long number;
  const char* shown;
  // Characters before the cursor when the field ended, counted from 0 at the first position.
  int cursor;
  const char* ending;  // "" accepted, "back", "advance", "backup", "clear", "abort"
  // One for each refused key and one for each refused range: "1.A" in a field of digits rings
  // twice.
  int bells;
};

// "-1000.5" in 7.2 shows how the limits meet: the sign takes one of the four whole places, so the
// third 0 rings the bell and is dropped, and .5 follows. That leaves -100.50, the number -10050
// and the cursor at 6. "0007" in a two-digit SN field needs no Enter: 00 fills it and is refused
// by the range 1 to 12, then 07 fills it again and is accepted.
const Case kCases[] = {
    // Decimals: typed or handed in, rounded and shown by the display rules.
    {"D", 7.2, "", "12.5{Enter}", "", 0, 0, "  12.50", 1250, "  12.50", 4, "", 0},
    {"D", 7.2, "1250", "{Enter}", "", 0, 0, "  12.50", 1250, "  12.50", 0, "", 0},
    {"D", 7.2, "", "-12{Enter}", "", 0, 0, " -12.00", -1200, " -12.00", 3, "", 0},
    {"AD", 7.2, "", "-5{Enter}", "", 0, 0, "   5.00", 500, "   5.00", 1, "", 1},
    {"D", 7.2, "", "5-{Enter}", "", 0, 0, "   5.00", 500, "   5.00", 1, "", 1},
    {"M", 7.2, "", "-5{Enter}", "", 0, 0, "   5.00", 500, "   5.00", 1, "", 1},
    // Limits: four whole digits in 7.2, three with a sign, two decimals, one point.
    {"D", 7.2, "", "12345{Enter}", "", 0, 0, "1234.00", 123400, "1234.00", 4, "", 1},
    {"D", 7.2, "", "-1000.5{Enter}", "", 0, 0, "-100.50", -10050, "-100.50", 6, "", 1},
    {"D", 7.2, "", "1.234{Enter}", "", 0, 0, "   1.23", 123, "   1.23", 4, "", 1},
    {"D", 7.2, "", "1./5{Enter}", "", 0, 0, "   1.50", 150, "   1.50", 3, "", 1},
    {"D", 7.2, "", "1.2.{Enter}", "", 0, 0, "   1.20", 120, "   1.20", 3, "", 1},
    {"D", 5.0, "", "99999{Enter}", "", 0, 0, "99999", 99999, "99999", 5, "", 0},
    {"D", 5.0, "", "-99999{Enter}", "", 0, 0, "-9999", -9999, "-9999", 5, "", 1},
    // Digits and text.
    {"N", 3.0, "7", "{Enter}", "", 0, 0, "007", 7, "007", 0, "", 0},
    {"N", 3.0, "", "4{Enter}", "", 0, 0, "004", 4, "004", 1, "", 0},
    {"N", 3.0, "", "1.A{Enter}", "", 0, 0, "001", 1, "001", 1, "", 2},
    {"A", 5.0, "", "ab{{~{Enter}", "", 0, 0, "ab   ", 0, "ab   ", 2, "", 2},
    {"SN", 2.0, "", "12", "", 0, 0, "12", 12, "12", 2, "", 0},
    {"SN", 2.0, "05", "{Enter}", "", 0, 0, "05", 5, "05", 0, "", 0},
    {"SN", 2.0, "", "{Enter}", "", 0, 0, "", 0, "..", 0, "", 0},
    {"SA", 1.0, "B", "y", "", 0, 0, "y", 0, "y", 1, "", 0},
    {"PN", 4.0, "", "12{Enter}", "", 0, 0, "0012", 12, "0012", 2, "", 0},
    {"PA", 4.0, "", "{Enter}", "", 0, 0, "", 0, "....", 0, "", 0},
    // Enter keeps what stands before the cursor, Down the whole text.
    {"A", 8.0, "ABCDEFGH", "XY{Enter}", "", 0, 0, "XY      ", 0, "XY      ", 2, "", 0},
    {"A", 8.0, "ABCDEFGH", "XY{Down}", "", 0, 0, "XYCDEFGH", 0, "XYCDEFGH", 2, "", 0},
    {"A", 8.0, "ABCDEFGH", "{Enter}", "", 0, 0, "ABCDEFGH", 0, "ABCDEFGH", 0, "", 0},
    {"A", 6.0, "ABC", "{CtrlRight}D{CtrlLeft}{Enter}", "", 0, 0, "ABCD  ", 0, "ABCD  ", 0, "", 0},
    {"A", 6.0, "AB", "{Ctrl-L}{Ctrl-L}{Ctrl-L}X{Enter}", "", 0, 0, "AB X  ", 0, "AB X  ", 4, "", 0},
    {"A", 3.0, "", "ABCD{Right}{Enter}", "", 0, 0, "ABC", 0, "ABC", 3, "", 2},
    // Insert mode: the rest moves right and the last character is lost; Enter keeps all.
    {"A", 6.0, "ABCDEF", "{Right}{Ins}XY{Enter}", "", 0, 0, "AXYBCD", 0, "AXYBCD", 3, "", 0},
    {"A", 6.0, "ABCDEF", "{Ins}{Right}{Right}{Bksp}{Enter}", "", 0, 0, "ACDEF ", 0, "ACDEF ", 1, "", 0},
    {"A", 6.0, "ABCDEF", "{Ins}{Bksp}{Enter}", "", 0, 0, "ABCDEF", 0, "ABCDEF", 0, "", 0},
    {"A", 6.0, "ABCDEF", "{Right}{Del}{Down}", "", 0, 0, "ACDEF ", 0, "ACDEF ", 1, "", 0},
    {"A", 1.0, "N", "{Ins}Y{Bksp}{Enter}", "", 0, 0, "Y", 0, "Y", 0, "", 0},
    // Escape only at the first position and only where allowed; End acts as escape.
    {"A", 5.0, "", "AB{Esc}{Enter}", "E", 0, 0, "AB   ", 0, "AB   ", 2, "", 0},
    {"A", 5.0, "OLD", "{Esc}", "E", 0, 0, "OLD", 0, "OLD  ", 0, "abort", 0},
    {"A", 5.0, "OLD", "X{Left}{End}", "E", 0, 0, "OLD", 0, "OLD  ", 0, "abort", 0},
    {"A", 5.0, "", "{Esc}X{Enter}", "", 0, 0, "X    ", 0, "X    ", 1, "", 0},
    // Back, page, clear and truncate; the field keeps the caller's value.
    {"A", 5.0, "OLD", "X{Bksp}{Bksp}", "", 0, 0, "OLD", 0, "OLD  ", 0, "back", 0},
    {"N", 3.0, "12", "{Left}", "", 0, 0, "12", 0, "012", 0, "back", 0},
    {"A", 5.0, "OLD", "X{Home}{Up}{Up}", "", 0, 0, "OLD", 0, "OLD  ", 0, "back", 0},
    {"A", 5.0, "", "{PgDn}", "P", 0, 0, "", 0, "     ", 0, "advance", 0},
    {"A", 5.0, "", "{F3}", "P", 0, 0, "", 0, "     ", 0, "backup", 0},
    {"A", 5.0, "", "{Ctrl-A}", "P", 0, 0, "", 0, "     ", 0, "advance", 0},
    {"A", 5.0, "", "{Ctrl-B}", "P", 0, 0, "", 0, "     ", 0, "backup", 0},
    {"A", 5.0, "", "{F4}{PgUp}Q{Enter}", "", 0, 0, "Q    ", 0, "Q    ", 1, "", 0},
    {"A", 5.0, "", "{F5}", "C", 0, 0, "", 0, "     ", 0, "clear", 0},
    {"A", 5.0, "", "{Ctrl-E}", "C", 0, 0, "", 0, "     ", 0, "clear", 0},
    {"A", 8.0, "ABCDEFGH", "{Right}{Right}{F2}", "T", 0, 0, "AB      ", 0, "AB      ", 2, "", 0},
    {"A", 8.0, "ABCDEFGH", "{Ctrl-T}", "T", 0, 0, "        ", 0, "        ", 0, "", 0},
    {"A", 8.0, "ABCDEFGH", "{F2}{Enter}", "", 0, 0, "ABCDEFGH", 0, "ABCDEFGH", 0, "", 0},
    // The range: refused with the bell, editing starts again with the typed text.
    {"N", 2.0, "", "13{Enter}12{Enter}", "", 1, 12, "12", 12, "12", 2, "", 1},
    {"SN", 2.0, "", "0007", "", 1, 12, "07", 7, "07", 2, "", 1},
    {"D", 7.2, "", "99.99{Enter}50{Enter}", "", -500, 5000, "  50.00", 5000, "  50.00", 2, "", 1},
};

// Turns the result flags into the one word the table expects; an empty word means the field was
// accepted.
std::string ending_of(const FieldResult& r, const Screen& screen) {
  // Escape is reported twice, in the result and on the screen. If the two disagree, the returned
  // text matches no entry of the table and the case fails.
  if (r.aborted != screen.aborted()) return "abort flags differ";
  if (r.aborted) return "abort";
  if (r.back) return "back";
  if (r.clear) return "clear";
  if (r.page == PageCode::Advance) return "advance";
  if (r.page == PageCode::BackUp) return "backup";
  return "";
}

TEST(FieldEditor, KeySequences) {
  for (const Case& c : kCases) {
    // The cases share one test, so this line is what names the failing one.
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size) + " \"" + c.value + "\" " + c.keys);
    ScriptConsole console(parse_key_script(c.keys));
    Screen screen(console, ScreenSettings{});
    FieldRequest request{.position = kPosition, .type = c.type, .size = c.size, .value = c.value};
    const std::string options = c.options;
    // The option letters exist only in this table; the editor itself sees four separate flags.
    request.escape_allowed = options.find('E') != std::string::npos;
    request.page_keys_allowed = options.find('P') != std::string::npos;
    request.truncate_allowed = options.find('T') != std::string::npos;
    request.clear_allowed = options.find('C') != std::string::npos;
    request.minimum = c.minimum;
    request.maximum = c.maximum;

    FieldResult r;
    // A field that asks for more keys than the script holds throws. The test stops there, because
    // the checks below would only see an untouched result.
    ASSERT_NO_THROW(r = input_field(screen, request));
    EXPECT_EQ(r.value, c.result);
    // The value is also written back into the request. After back, escape or a page key that is
    // the caller's old value: "X{Bksp}{Bksp}" over OLD leaves OLD.
    EXPECT_EQ(request.value, c.result);
    EXPECT_EQ(r.number, c.number);
    EXPECT_EQ(r.cursor, c.cursor);
    EXPECT_EQ(ending_of(r, screen), c.ending);
    EXPECT_EQ(console.bells(), c.bells);
    const std::string shown = c.shown;
    // Compares the whole row, 9 blanks, the field and the rest of the other 71 columns, so
    // anything drawn outside the field is noticed.
    EXPECT_EQ(console.row_text(5), std::string(9, ' ') + shown + std::string(71 - shown.size(), ' '));
    // Catches a field that ended before the script did.
    EXPECT_EQ(console.keys_left(), 0u);
  }
}

TEST(FieldEditor, OptionsAreResetAfterEveryCall) {
  ScriptConsole console(parse_key_script("{Enter}"));
  Screen screen(console, ScreenSettings{});
  FieldRequest request{.position = kPosition, .type = "N", .size = 2, .value = "5"};
  request.escape_allowed = request.page_keys_allowed = request.truncate_allowed = request.clear_allowed = true;
  // The range has to contain the 5 in the field, or Enter would be refused and the script would
  // run out.
  request.minimum = -1;
  request.maximum = 9;
  request.start_column = 1;
  input_field(screen, request);
  // A request can be used again, but its options and range hold for one call only; the caller sets
  // them anew each time.
  EXPECT_FALSE(request.escape_allowed || request.page_keys_allowed || request.truncate_allowed ||
               request.clear_allowed);
  EXPECT_EQ(request.minimum, 0);
  EXPECT_EQ(request.maximum, 0);
}

TEST(FieldEditor, InputColourAndCursorWhileEditingNormalAfterwards) {
  ScreenSettings settings;
  settings.normal_colour = 3;
  settings.input_colour = 14;
  settings.background_colour = 1;
  // There is no closing Enter on purpose: the script runs out in the middle of editing, which
  // freezes the screen in that state for the checks below.
  ScriptConsole console(parse_key_script("AB{Ins}"));
  Screen screen(console, settings);
  FieldRequest request{.position = 1019, .type = "A", .size = 4, .value = ""};
  EXPECT_THROW(input_field(screen, request), KeyScriptEnded);
  EXPECT_EQ(console.cell(10, 20).ch, 'A');
  EXPECT_EQ(console.cell(10, 20).colour.foreground, 14);
  // Column 23 is the last of the four cells from column 20; the background covers the empty ones
  // too.
  EXPECT_EQ(console.cell(10, 23).colour.background, 1);
  EXPECT_EQ(console.cursor_row(), 10);
  // Two characters typed from column 20 leave the cursor in column 22.
  EXPECT_EQ(console.cursor_column(), 22);
  EXPECT_EQ(console.cursor_shape(), CursorShape::Insert);

  // This time the field is finished, so colour and cursor shape must be back to normal although
  // insert mode was switched on.
  ScriptConsole next(parse_key_script("{Ins}X{Enter}"));
  Screen screen2(next, settings);
  request.value = "AB";
  input_field(screen2, request);
  EXPECT_EQ(next.cell(10, 20).ch, 'X');
  EXPECT_EQ(next.cell(10, 20).colour.foreground, 3);
  EXPECT_EQ(next.cursor_shape(), CursorShape::Normal);
  EXPECT_EQ(screen2.colour().foreground, 3);
}

TEST(FieldEditor, ConfiguredKeyCodesReplaceTheDefaults) {
  ScreenSettings settings;
  settings.key_escape = 17;     // Ctrl-Q
  settings.key_backspace = 23;  // Ctrl-W
  // The first two Ctrl-W erase B and A; the third finds the cursor at the first position and goes
  // back a field.
  ScriptConsole console(parse_key_script("AB{Ctrl-W}{Ctrl-W}{Ctrl-W}"));
  Screen screen(console, settings);
  FieldRequest request{.position = kPosition, .type = "A", .size = 4, .value = ""};
  EXPECT_TRUE(input_field(screen, request).back);

  ScriptConsole second(parse_key_script("{Ctrl-Q}"));
  Screen screen2(second, settings);
  // Set only now, since the call above would have reset it. The script starts with the escape key
  // because it works only at the first position.
  request.escape_allowed = true;
  input_field(screen2, request);
  EXPECT_TRUE(screen2.aborted());
}

TEST(FieldEditor, DottedFieldShowsDotsWherePositionsAreEmpty) {
  // Running out after one key leaves the half-filled field on the screen, with three of its four
  // positions still empty.
  ScriptConsole console(parse_key_script("A"));
  Screen screen(console, ScreenSettings{});
  FieldRequest request{.position = kPosition, .type = "PA", .size = 4, .value = ""};
  EXPECT_THROW(input_field(screen, request), KeyScriptEnded);
  EXPECT_EQ(console.row_text(5).substr(9, 4), "A...");
}

}  // namespace
}  // namespace bw
