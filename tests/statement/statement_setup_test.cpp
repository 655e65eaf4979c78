// Start-up of the statement program: statement texts, number range, eject codes, defaults, format codes.
#include <gtest/gtest.h>

#include "data/record_file.h"
#include "data/statement_texts.h"
#include "statement/format_codes.h"
#include "statement/header_texts.h"
#include "statement/statement_setup.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// The result of RunMode::of is dereferenced unchecked, so `number` has to be a mode it knows; the
// tests here use 1 to 4.
RunMode run_mode(int number) { return *RunMode::of(number); }

// bwheader.dta with the given records (text, stored length); the others 60 blanks of length 0.
std::string write_header_file(const test::TempDir& dir, const std::vector<std::pair<int, std::pair<std::string, int>>>& records) {
  const std::string path = dir.file("bwheader.dta");
  RecordFile file(path, StatementText::kLength);
  // Every record is written, not just the given ones, so the loader finds a complete file and a
  // record left out of the list reads as empty.
  for (int n = 1; n <= header::kRecords; ++n) {
    StatementText text;
    text.text = std::string(60, ' ');
    text.length = "00";
    // If a record number is listed twice, the later entry wins, since the search does not stop at
    // the first match.
    for (const auto& [record, value] : records)
      if (record == n) {
        text.text = value.first;
        // The length is stored as two digits with a leading zero, so 5 becomes "05". It is given
        // apart from the text so that a test can make the two disagree.
        text.length = right_aligned(value.second, 2, '0');
      }
    file.write(n, encode(text));
  }
  return path;
}

TEST(HeaderTexts, HeadingLinesOnlyUnderAYesSwitch) {
  test::TempDir dir;
  // Record 1 is the switch for the heading in record 2. A small y does not count as yes, and the
  // heading then reads as empty although the file holds it.
  for (const char* heading_switch : {"N", "y", " "}) {
    const HeaderTexts texts =
        load_header_texts(write_header_file(dir, {{1, {heading_switch, 1}}, {2, {"SMITH & JONES", 13}}}), run_mode(3));
    EXPECT_FALSE(texts.firm_heading()) << heading_switch;
    EXPECT_EQ(texts.text(2), "") << heading_switch;
  }
  const HeaderTexts texts = load_header_texts(write_header_file(dir, {{1, {"Y", 1}}, {2, {"SMITH & JONES", 13}}}), run_mode(3));
  EXPECT_TRUE(texts.firm_heading());
  EXPECT_EQ(texts.text(2), "SMITH & JONES");
}

TEST(HeaderTexts, LengthsBlanksAndAppendedBlanks) {
  test::TempDir dir;
  // The stored lengths differ from the real ones on purpose: 10 cuts TOTAL FEES AND MORE after
  // FEES, and 0 hides PREVIOUS BALANCE altogether.
  const std::string path = write_header_file(dir, {
                                                      {19, {"PREVIOUS BALANCE", 0}},
                                                      {22, {"TOTAL FEES AND MORE", 10}},
                                                      {18, {"DRAFT", 0}},
                                                      {16, {" ", 1}},
                                                      {56, {" ", 1}},
                                                      {17, {"ATTN:", 5}},
                                                      {65, {"INVOICE NO.", 11}},
                                                      {55, {" ", 1}},
                                                  });
  const HeaderTexts draft = load_header_texts(path, run_mode(1));
  EXPECT_EQ(draft.text(19), "");            // length 0
  EXPECT_EQ(draft.text(22), "TOTAL FEES");  // the first `length` characters
  EXPECT_EQ(draft.text(18), "D");           // the draft label takes one more
  EXPECT_EQ(draft.text(16), "");            // a single blank counts as empty
  EXPECT_EQ(draft.text(56), "");
  EXPECT_EQ(draft.text(55), " ");           // but not for the continuation label
  // Records 17 and 65 get one blank after the stored text, so the five characters of ATTN: come
  // back as six.
  EXPECT_EQ(draft.text(17), "ATTN: ");
  EXPECT_EQ(draft.text(65), "INVOICE NO. ");
  // The file is the same as before and only the run mode changes: modes 1 and 3 give the draft
  // label, 2 and 4 leave it empty.
  EXPECT_EQ(load_header_texts(path, run_mode(3)).text(18), "D");
  EXPECT_EQ(load_header_texts(path, run_mode(2)).text(18), "");  // final runs have no draft label
  EXPECT_EQ(load_header_texts(path, run_mode(4)).text(18), "");
}

TEST(HeaderTexts, NumericSwitches) {
  test::TempDir dir;
  const HeaderTexts texts = load_header_texts(
      write_header_file(dir, {{81, {"2", 1}}, {82, {"  499.6XYZ", 10}}, {83, {"YES", 3}}, {78, {"N", 1}}}), run_mode(4));
  EXPECT_EQ(texts.matter_gap_lines(), 2);
  EXPECT_EQ(texts.minimum_finance_charge(), 500);  // the first 7 characters, rounded
  // YES turns a switch on as well, so the text need not be a lone Y.
  EXPECT_TRUE(texts.switch_on(header::kRaiseToMinimum));
  EXPECT_FALSE(texts.switch_on(header::kInvoiceTotals));
}

TEST(HeaderTexts, AShortFileLeavesTheLaterRecordsEmpty) {
  // The first element is record 1, so the Y here is the heading switch and without it text(2)
  // would be empty. Records past the end of the list read as empty text, and a number taken from
  // one is 0.
  const HeaderTexts texts({"Y", "FIRM"}, run_mode(3));
  EXPECT_EQ(texts.text(2), "FIRM");
  EXPECT_EQ(texts.text(40), "");
  EXPECT_EQ(texts.matter_gap_lines(), 0);
}

TEST(StatementSetup, DefaultClientNumberRange) {
  struct Case {
    const char* format;
    const char* first;
    const char* last;
  };
  // The width in a format counts the point, but the default numbers leave it out: 7.3 has three
  // digits before the point and three after, which makes six characters. The first number is zero
  // with blanks before its last whole digit, "  0" and "000"; the last is all nines. 6.0 has no
  // point, so all six positions are digits.
  for (const Case& c : {Case{"7.3", "  0000", "999999"}, Case{"5.2", " 000", "9999"}, Case{"6.0", "     0", "999999"},
                        Case{"4.1", " 00", "999"}}) {
    const ClientNumberFormat format = *ClientNumberFormat::parse(c.format);
    EXPECT_EQ(default_first_number(format), c.first) << c.format;
    EXPECT_EQ(default_last_number(format), c.last) << c.format;
  }
  EXPECT_EQ(ClientNumberFormat::parse("7.3")->width, 7);
  EXPECT_EQ(ClientNumberFormat::parse("7.3")->matter, 3);
}

TEST(StatementSetup, EjectCodes) {
  PrinterSettings printer;
  printer.configured_start_codes = "";
  printer.configured_page_codes = "PAGE";
  EXPECT_EQ(eject_codes(printer).statement_start, "\f");
  // Without start codes both ejects are a plain form feed, and the configured page codes are
  // passed over.
  EXPECT_EQ(eject_codes(printer).page_break, "\f");
  printer.configured_start_codes = "START";
  EXPECT_EQ(eject_codes(printer).statement_start, "START");
  EXPECT_EQ(eject_codes(printer).page_break, "PAGE");
  printer.configured_page_codes = "";
  // Empty page codes fall back on the start codes, not on the form feed.
  EXPECT_EQ(eject_codes(printer).page_break, "START");
}

TEST(StatementSetup, RunDefaults) {
  MenuCommon settings;
  settings.station = 7;
  settings.today = "031526";
  settings.timekeepers = 25;
  settings.printer.correspondence_codes = "C";
  for (int mode : {1, 4}) {
    // The mode is set both in the menu settings and in the configuration, so that the two agree.
    settings.run_mode = mode;
    StatementConfig config;
    config.run_mode = run_mode(mode);
    config.files = FileNames("", "", "", settings.station);
    config.number_format = {7, 3};
    const StatementRun run = default_run(settings, config);
    EXPECT_EQ(run.report_file, "REPORT07.TXT");
    EXPECT_EQ(run.code_order, mode == 4);
    // Needs mode 4 and correspondence codes together; the check after the loop takes the codes
    // away.
    EXPECT_EQ(run.correspondence_mode, mode == 4);
    // Timekeeper codes are right-aligned in three positions, so the 25 timekeepers give the range
    // "  1" to " 25".
    EXPECT_EQ(run.last_code, " 25");
    EXPECT_EQ(run.first_code, "  1");
    EXPECT_EQ(run.statement_date.display(), "03/15/26");
    EXPECT_EQ(run.transaction_cutoff.mmddyy(), "031526");
    // With no beginning date entered, the year holds the letters YY instead of digits.
    EXPECT_EQ(run.beginning_date.yy, "YY");
    EXPECT_EQ(run.last_name, "Z");
  }
  // `settings` still has mode 4 from the last pass of the loop, so the missing codes alone make
  // the difference.
  settings.printer.correspondence_codes = "";
  StatementConfig config;
  config.run_mode = run_mode(4);
  EXPECT_FALSE(default_run(settings, config).correspondence_mode);
}

TEST(FormatCodes, TableAndDescriptions) {
  FormatCodeTable table;
  BWSTFDSC(table);
  EXPECT_EQ(table.format_prompt[2], "FEE SUBTOTAL FORMAT CODE (E,T,C): ");
  EXPECT_EQ(table.format_prompt_pos[4], 1540);
  EXPECT_EQ(table.format_entry_pos[6], 1669);
  // A description joins the title of the field, an arrow, the code and the text for that code.
  EXPECT_EQ(format_description(table, 2, 'E'), "FEE SUBTOTAL FORMAT ==> E-timekeeper");
  EXPECT_EQ(format_description(table, 1, 'Z'), "FEE FORMAT ==> Z-summary desc,total time & amount");
  // Fields count from 1. N has to be a code of each field, and each field needs as many
  // descriptions as codes, or a code would have no text of its own.
  for (int field = 1; field <= kFormatFields; ++field) {
    EXPECT_TRUE(format_description(table, field, 'N')) << field;
    EXPECT_EQ(table.format_desc[field].size(), table.format_codes[field].size()) << field;
  }
  // An unknown code or a blank gives no description at all, rather than an empty one.
  EXPECT_FALSE(format_description(table, 3, 'X'));
  EXPECT_FALSE(format_description(table, 5, ' '));
}

}  // namespace
}  // namespace bw
