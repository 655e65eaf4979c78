// BWSTPG: the first page's heading, the statement number, the eject codes, continuation
// pages with the fee heading, further matters, summary statements and the pauses.
#include "statement/page_layout.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace bw::test {
namespace {

// Columns count from 1: at(6, "X") gives five blanks and then X. A column of 0 would make the
// blank count wrap to a huge size when cast, and the string constructor would throw.
std::string at(int column, const std::string& text) { return std::string(static_cast<std::size_t>(column - 1), ' ') + text; }
// `text` placed from `column` on a line that already holds `line`.
std::string then_at(const std::string& line, int column, const std::string& text) {
  // `line` may be at most column - 1 characters long, since the subtraction is unsigned and would
  // wrap otherwise. For example, at(6, "JOHN SMITH") is 15 characters, so column 66 adds 50 blanks
  // before the text.
  return line + std::string(static_cast<std::size_t>(column - 1) - line.size(), ' ') + text;
}

// A heading record of "*" prints no line, while an empty one prints an empty line. Records 2 to 10
// therefore give two firm heading lines here: the name from record 2 and the empty record 4.
const std::map<int, std::string> kTexts = {
    {header::kHeadingSwitch, "Y"}, {2, "SMITH & JONES"}, {3, "*"}, {4, ""},  // 5-10 are "*" below
    {5, "*"}, {6, "*"}, {7, "*"}, {8, "*"}, {9, "*"}, {10, "*"},
    {header::kClientNumberLabel, "CLIENT NO."}, {header::kContactLabel, "ATTN:"},
    {header::kDraftLabel, "DRAFT "}, {header::kPreviousBalanceLabel, "PREVIOUS BALANCE"},
    {header::kPageLabel, "PAGE"}, {header::kStatementNumberLabel, "INVOICE"},
    {header::kContinuationLabel, "CONTINUED"}, {header::kFeeHeading, "HOURS    AMOUNT"},
};

// The expected page shows both ways of leaving a miscellaneous line out of sight: misc2 begins
// with "*" and takes no line, while the blank misc3 still takes one. The draft label appears
// because the fixture loads the texts with the default run mode.
TEST(PageLayout, TheFirstPageHeadsTheStatementWithTheAddressBlockAndTheMatterLines) {
  PageFixture f(kTexts);
  Client& c = f.run.client;
  c.addr1 = "100 MAIN ST";
  c.city = "HOUSTON";
  c.state = "TX";
  c.zip = "77001";
  c.contact = "MARY";
  c.misc1 = "REF 12";
  c.misc2 = "*HIDDEN";
  c.stmt_counter = "9999";
  // Must come before the previous balance is set, because identify() replaces the whole of
  // run.statement and would discard the balance.
  f.identify();
  f.run.statement.previous_balance = Money::of_cents(123456);
  f.page.start_statement();
  EXPECT_EQ(f.lines(), (std::vector<std::string>{
                           at(31, "SMITH & JONES"),
                           "",  // an empty heading line is centred too
                           at(68, "PAGE 1"),
                           then_at(at(6, "JOHN SMITH"), 66, "03/15/26"),
                           then_at(at(6, "100 MAIN ST"), 55, "CLIENT NO.   1-001M"),
                           // addr2 and addr3 are blank: the city line moves up, the number stays
                           then_at(at(6, "HOUSTON, TX 77001"), 65, "INVOICE 1"),
                           "",
                           at(6, "ATTN: MARY"),
                           "",
                           "",
                           "",
                           at(6, "ESTATE PLANNING"),
                           then_at(at(6, "REF 12"), 68, "DRAFT"),
                           "",  // misc3 is blank, not "*": an empty line
                           "",
                           then_at(at(10, "PREVIOUS BALANCE"), 65, "$1,234.56"),
                           "",
                       }));
  // Seventeen lines are in the report; less the two of the firm heading, 15 count towards the page
  // length.
  EXPECT_EQ(f.printer.lines_on_page(), 15);  // the firm heading is not counted
  EXPECT_EQ(f.printer.page_number(), 1);
  EXPECT_EQ(f.run.statements_started, 1);
  EXPECT_EQ(f.run.statements_printed, 1);
}

TEST(PageLayout, TheStatementNumberFollowsTheClientsCounter) {
  // The number shown is the counter plus one, without leading zeros. A blank counter counts as 0,
  // leading blanks are ignored, and 9999 starts again at 1.
  const std::pair<std::string, std::string> cases[] = {
      {"9999", "INVOICE 1"}, {"", "INVOICE 1"}, {"0041", "INVOICE 42"}, {"   7", "INVOICE 8"}};
  for (const auto& [counter, shown] : cases) {
    PageFixture f(kTexts);
    // identify() is not called again, so the expected number depends on the counter being taken
    // from the client and not from an identity built earlier.
    f.run.client.stmt_counter = counter;
    f.page.start_statement();
    EXPECT_EQ(f.page.statement_number_part(), shown) << counter;
  }
}

TEST(PageLayout, OnlyLaterStatementsOfARunWithoutStartCodesBeginWithAFormFeed) {
  PrinterSettings settings;
  settings.normal_codes = "<N>";
  settings.correspondence_codes = "<C>";
  settings.top_lines_first = 1;
  // The fixture copies the settings and derives its eject codes while it is constructed. Later
  // changes to `settings` do not reach it, which is why the configured start codes below need a
  // second fixture.
  PageFixture f({}, Destination::File, false, true, "", settings);
  f.page.start_statement();
  f.page.start_statement();
  const std::string bytes = f.bytes();
  // Three bytes of code and a CR LF make five. Starting the comparison at byte 0 also shows that
  // no form feed precedes the first statement.
  EXPECT_EQ(bytes.substr(0, 5), "<N>\r\n");
  EXPECT_NE(bytes.find("\r\n\f<N>\r\n"), std::string::npos);
  EXPECT_EQ(f.run.statements_started, 2);

  settings.configured_start_codes = "<S>";
  PageFixture configured({}, Destination::File, false, true, "", settings);
  configured.run.correspondence_mode = true;
  configured.page.start_statement();
  // The configured start code comes first and the mode code after it, <C> taking the place of <N>
  // in correspondence mode: 3 + 3 + 2 bytes.
  EXPECT_EQ(configured.bytes().substr(0, 8), "<S><C>\r\n");
}

TEST(PageLayout, AContinuationPageRepeatsTheHeadingAndTheFeeHeadingWhileFeesArePrinted) {
  PageFixture f(kTexts);
  f.run.client.misc1 = "REF 12";
  f.run.client.misc2 = "*";
  // Index 2 of 2 means the last fee is still to be printed, so the new page needs the fee heading.
  // With index 3, as in the second half, the fees are done.
  f.run.progress = {.section = SectionProgress::Fees, .index = 2, .count = 2, .fee_section_open = true};
  f.run.next_page_length = 50;
  f.printer.set_page_number(1);
  // header_call tells BWSTPG which page to head: 2 asks for a continuation page, 3 for the first
  // page of a summary statement.
  f.run.header_call = 2;
  f.page.BWSTPG();
  EXPECT_EQ(f.lines(), (std::vector<std::string>{
                           at(68, "PAGE 2"),
                           then_at(at(6, "JOHN SMITH"), 66, "03/15/26"),
                           at(55, "CLIENT NO.   1-001M"),
                           at(65, "INVOICE 1"),
                           at(6, "ESTATE PLANNING"),
                           at(6, "REF 12"),
                           "",  // misc3
                           "",
                           "",
                           at(50, "HOURS    AMOUNT"),
                       }));
  EXPECT_EQ(f.printer.lines_on_page(), 10);
  // The fixture starts with a length of 60; the next page length takes effect once the new page is
  // begun.
  EXPECT_EQ(f.printer.page_length(), 50);

  // Past the last entry, or in another section, the fee heading is not repeated; without a
  // page label the continuation label heads the page.
  std::map<int, std::string> texts = kTexts;
  texts[header::kPageLabel] = " ";
  PageFixture after(texts);
  after.run.progress = {.section = SectionProgress::Fees, .index = 3, .count = 2, .fee_section_open = true};
  after.run.header_call = 2;
  after.page.BWSTPG();
  const auto lines = after.lines();
  EXPECT_EQ(lines.front(), at(65, "CONTINUED"));
  EXPECT_EQ(lines.back(), "");
}

TEST(PageLayout, EveryContinuationPageOfAStatementCarriesItsOwnHeadingAndTheNextStatementItsOwn) {
  PageFixture f(kTexts);
  f.run.client.misc1 = f.run.client.misc2 = f.run.client.misc3 = "*";
  // lines() rereads the whole report, so the count taken beforehand lets the helper return just
  // the lines this page added. header_call is set again before each call, as BWSTPG can change it.
  auto continuation = [&f] {
    const std::size_t before = f.lines().size();
    f.run.header_call = 2;
    f.page.BWSTPG();
    EXPECT_EQ(f.printer.lines_on_page(), 7);
    const auto lines = f.lines();
    return std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end());
  };
  auto heading = [](const std::string& page, const std::string& name, const std::string& number,
                    const std::string& matter) {
    return std::vector<std::string>{at(68, page), then_at(at(6, name), 66, "03/15/26"),
                                    at(55, "CLIENT NO." + number), at(65, "INVOICE 1"), at(6, matter), "", ""};
  };
  f.page.start_statement();
  EXPECT_EQ(continuation(), heading("PAGE 2", "JOHN SMITH", "   1-001M", "ESTATE PLANNING"));
  EXPECT_EQ(continuation(), heading("PAGE 3", "JOHN SMITH", "   1-001M", "ESTATE PLANNING"));

  // The client's fields change first, then identify() rebuilds the identity, and only then does
  // the statement start; in another order the heading could still carry the first client's data.
  // The page number starts over, so the next continuation is PAGE 2 again.
  f.run.client.client_no = 2002;
  f.run.client.name = "DOE/JANE";
  f.run.client.work_desc = "PROBATE";
  f.identify();
  f.page.start_statement();
  EXPECT_EQ(continuation(), heading("PAGE 2", "JANE DOE", "   2-002M", "PROBATE"));
  EXPECT_EQ(continuation(), heading("PAGE 3", "JANE DOE", "   2-002M", "PROBATE"));
}

TEST(PageLayout, AFurtherMatterOfACombinedStatementGetsItsNumberAndMatterLines) {
  std::map<int, std::string> texts = kTexts;
  texts[header::kMatterGapLines] = "2";
  PageFixture f(texts);
  f.run.combined_matter_count = 1;
  f.run.client.misc1 = "*";
  f.page.start_statement();
  // The two gap lines replace the page line, date and address. misc1 is "*" and takes no line,
  // taking the draft label with it, while the blank misc2 and misc3 each leave an empty line.
  EXPECT_EQ(f.lines(), (std::vector<std::string>{"", "", at(55, "CLIENT NO.   1-001M"), at(65, "INVOICE 1"),
                                                 at(6, "ESTATE PLANNING"), "", "", ""}));
  EXPECT_EQ(f.run.statements_started, 1);

  // Without room for seven more lines it goes to a continuation page, which carries them.
  PageFixture full(texts);
  full.run.combined_matter_count = 1;
  full.printer.set_page_length(20);
  // With 12 of 20 lines used, the matter does not start here but on a new page, which is PAGE 1
  // because no page was begun before.
  full.printer.set_lines_on_page(12);
  full.page.start_statement();
  EXPECT_EQ(full.lines()[2], at(68, "PAGE 1"));
  EXPECT_TRUE(full.run.progress.fee_heading_done);
  EXPECT_EQ(full.run.statements_started, 1);
}

TEST(PageLayout, ASummaryStatementsFirstPageEndsWithTheAddressBlock) {
  PageFixture f(kTexts);
  f.run.statement.summary_statement = true;
  f.run.header_call = 3;
  f.page.BWSTPG();
  const auto lines = f.lines();
  ASSERT_EQ(lines.size(), 11u);  // two firm heading lines and nine heading lines
  // Index 5 is where an ordinary first page has the statement number: two firm heading lines, the
  // page line, the name line and the client number line come before it.
  EXPECT_EQ(lines[5], "");       // no statement number
  EXPECT_EQ(f.run.header_call, 1);
  EXPECT_EQ(f.run.statements_started, 0);
}

TEST(PageLayout, KeptBlankLinesHoldThePlaceOfSkippedMiscellaneousLines) {
  for (const bool keep : {false, true}) {
    std::map<int, std::string> texts = {{header::kKeepBlankLines, keep ? "Y" : "N"}};
    PageFixture f(texts);
    f.config.run_mode = {true, false};  // a final run: no draft label on the misc1 line
    // The fixture has already loaded its texts for a draft run, and HeaderTexts is given the mode
    // when it is built, so changing config.run_mode alone would not reach them.
    f.config.texts = header_texts(texts, f.config.run_mode);
    f.run.client.misc1 = f.run.client.misc2 = "*";
    f.run.client.misc3 = "LAST";
    f.page.start_statement();
    const auto lines = f.lines();
    // Skips the nine lines of page heading and address block. The heading switch is not "Y" here,
    // so no firm heading lines come before them.
    const std::vector<std::string> matter(lines.begin() + 9, lines.end());
    if (keep) EXPECT_EQ(matter, (std::vector<std::string>{at(6, "ESTATE PLANNING"), "", "", at(6, "LAST"), ""}));
    else EXPECT_EQ(matter, (std::vector<std::string>{at(6, "ESTATE PLANNING"), at(6, "LAST"), ""}));
  }
}

TEST(PageLayout, SinglePagesOnTheScreenWaitBeforeEachNewPageAndEscapeThereAborts) {
  // The keys are used in order: "x" answers the wait before the first page, and Escape the wait
  // before the continuation page.
  PageFixture f(kTexts, Destination::Display, true, false, "x{Esc}");
  f.run.page_feed = PageFeed::Single;
  f.page.start_statement();
  ASSERT_FALSE(f.printer.aborted());
  f.run.header_call = 2;
  f.page.BWSTPG();
  EXPECT_TRUE(f.printer.aborted());
  const auto screens = f.screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0][0].substr(0, 27), "DEPRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(screens[1][14].substr(0, 28), " DEPRESS ANY KEY TO CONTINUE");  // below the first page
  EXPECT_EQ(f.printer.page_number(), 1);  // the aborted page was not begun
}

TEST(PageLayout, SinglePagesOnThePrinterAskForANewPage) {
  PageFixture f(kTexts, Destination::Printer, false, false, "x");
  f.run.page_feed = PageFeed::Single;
  f.page.start_statement();
  // The log holds the screen as it stood at the key wait, whereas screen_row() reads the console
  // as it stands now. That is how the same test can see both the request for a page and the
  // message that replaced it.
  const auto screens = f.screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0][19].substr(0, 32), "INSERT A NEW PAGE IN THE PRINTER");
  EXPECT_EQ(screens[0][21].substr(0, 27), "DEPRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(f.screen_row(20), at(30, "...READY TO PRINT..."));
}

}  // namespace
}  // namespace bw::test
