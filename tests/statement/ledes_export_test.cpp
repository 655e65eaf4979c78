// A final statement run exported as LEDES 1998B and parsed back: every field of every
// line against the figures worked out by hand, and each invoice against its statement.
#include <gtest/gtest.h>

#include <sstream>

#include "data/code_files.h"
#include "data/record_file.h"
#include "statement_install.h"
#include "support/pdf_text.h"

namespace bw::test {
namespace {

using Fields = std::vector<std::string>;

// Bills a small set of clients in a final statement run, exports that run with the bwdata program
// and compares the resulting file with figures worked out by hand. SetUp fills the install and
// makes the run; each test then calls export_ledes, after changing the settings or a data file
// where it tests a refusal. The successful export is cut into fields by parsed() and also checked
// against the printed report through amounts_after(). Refusals are checked by exit status and
// exact message. The header's order fixes the field positions the tests index.
const Fields kHeader = {"INVOICE_DATE", "INVOICE_NUMBER", "CLIENT_ID", "LAW_FIRM_MATTER_ID", "INVOICE_TOTAL",
                        "BILLING_START_DATE", "BILLING_END_DATE", "INVOICE_DESCRIPTION", "LINE_ITEM_NUMBER",
                        "EXP/FEE/INV_ADJ_TYPE", "LINE_ITEM_NUMBER_OF_UNITS", "LINE_ITEM_ADJUSTMENT_AMOUNT",
                        "LINE_ITEM_TOTAL", "LINE_ITEM_DATE", "LINE_ITEM_TASK_CODE", "LINE_ITEM_EXPENSE_CODE",
                        "LINE_ITEM_ACTIVITY_CODE", "TIMEKEEPER_ID", "LINE_ITEM_DESCRIPTION", "LAW_FIRM_ID",
                        "LINE_ITEM_UNIT_COST", "TIMEKEEPER_NAME", "TIMEKEEPER_CLASSIFICATION", "CLIENT_MATTER_ID"};

// Fields are given by name as text. Money is in cents and units in hundredths of an hour: units
// 150 at rate 20000 is 1.50 hours at 200.00, so the amount is 30000.
FixtureEntry fee(double client, std::vector<std::pair<std::string, std::string>> fields) {
  return {FixtureEntry::Kind::Fee, client, std::move(fields)};
}
FixtureEntry cost(double client, std::vector<std::pair<std::string, std::string>> fields) {
  return {FixtureEntry::Kind::Cost, client, std::move(fields)};
}

// Three clients, the first with two matters: fees at their rate and written down, a
// continuation line, a fee credit, a no-charge fee, expenses, an advance, an expense credit
// and a payment.
class LedesExport : public testing::Test {
 protected:
  void SetUp() override {
    // Both code strings are emptied so that they cannot land in the report text that
    // amounts_after() searches.
    install.settings.printer.normal_codes = install.settings.printer.correspondence_codes = "";
    // This heading is the label the field test later looks for in the report, so the two texts
    // must stay the same.
    install.set_header(64, "CURRENT CHARGES");
    install.add_timekeeper(1, "JOHN LAWYER", "JL", "1");
    // The two names are stored in different forms, yet both are exported surname first: JOHN
    // LAWYER as "LAWYER, JOHN" and COUNSEL/MARY as "COUNSEL, MARY".
    install.add_timekeeper(2, "COUNSEL/MARY", "MC", "2");
    install.add_code(1, {"CONFERENCE WITH CLIENT"});
    // The two text lines are joined with a blank in the exported description.
    install.add_code(2, {"DRAFTING OF AGREEMENT", "AND REVISIONS"});
    // Code 3 gets no task code below although complete_codes is "Y". The export still succeeds
    // because its one entry is a credit, which is exported with an empty task code.
    install.add_code(3, {"COURTESY DISCOUNT"});
    install.add_code(20, {"PHOTOCOPIES"});
    install.add_code(21, {"FILING FEES"});
    LedesSettings& ledes = install.settings.ledes;
    ledes.law_firm_id = "12-3456789";
    ledes.complete_codes = "Y";
    ledes.task_codes = {{1, "L120"}, {2, "L210"}};
    ledes.activity_codes = {{1, "A106"}, {2, "A103"}};
    ledes.expense_codes = {{20, "E101"}, {21, "E112"}};
    // Level 2 is left out on purpose of the lookup: its timekeeper is exported with the level's
    // own name, "LEVEL 2", while level 1 becomes "PT".
    ledes.classifications = {{1, "PT"}};

    const std::vector<std::pair<std::string, std::string>> formats = {
        {"fmt_fee", "D"}, {"fmt_expense", "Y"}, {"fmt_advance", "Y"}, {"opt_past_due_msg", "N"}};
    // Puts the shared formats in front of the client's own fields. The argument is taken by value,
    // so inserting into it leaves the caller's list alone.
    auto with = [&](std::vector<std::pair<std::string, std::string>> more) {
      more.insert(more.begin(), formats.begin(), formats.end());
      return more;
    };
    // The counter 0041 is the last number used, so this invoice is number 42. The other two
    // clients set no counter and get number 1.
    install.add_client({100001, "ADAMS", "ADAMS, ANN", "001", "001", "M", false,
                        with({{"work_desc", "ADAMS V. BROOK LITIGATION"}, {"stmt_counter", "0041"}})});
    install.add_client({100002, "ADAMS", "ADAMS, ANN", "001", "001", "M", false, with({{"work_desc", "LEASE REVIEW"}})});
    install.add_client({200001, "BAKER", "BAKER, BEN", "002", "002", "M", false, with({{"work_desc", "ESTATE PLAN"}})});

    // Fee records 1-7 and cost records 1-4, in this order.
    install.add_entry(fee(100001, {{"tk_no", "1"}, {"tr_date", "030226"}, {"tcode", "1"}, {"units", "150"},
                                   {"amount", "30000"}, {"rate", "20000"}}));
    install.add_entry(fee(100001, {{"tk_no", "2"}, {"tr_date", "030426"}, {"tcode", "2"}, {"units", "225"},
                                   {"amount", "40000"}, {"rate", "18000"}}));
    // A continuation line: it has no amount and becomes no line item, and its text is added to the
    // description of the fee before it. It still takes up fee record 3.
    install.add_entry(fee(100001, {{"tk_no", "2"}, {"fee_status", "S"}, {"entry_kind", "4"},
                                   {"desc", "WITH THE CLIENT'S COMMENTS"}}));
    install.add_entry(fee(100002, {{"tk_no", "1"}, {"tr_date", "030626"}, {"tcode", "1"}, {"units", "50"},
                                   {"amount", "10000"}, {"rate", "20000"}}));
    // A negative amount without units is exported as type IF, with 0.00 units and the whole -25.00
    // as adjustment.
    install.add_entry(fee(100002, {{"tk_no", "1"}, {"tr_date", "030626"}, {"tcode", "3"}, {"amount", "-2500"}}));
    // Flag 2 bills the hour at no charge: the value of 180.00 is kept at its rate and taken off
    // again as an adjustment of -180.00.
    install.add_entry(fee(200001, {{"tk_no", "2"}, {"tr_date", "030926"}, {"tcode", "1"}, {"units", "100"},
                                   {"amount", "18000"}, {"rate", "18000"}, {"bill_flag", "2"}}));
    install.add_entry(fee(200001, {{"tk_no", "2"}, {"tr_date", "031026"}, {"tcode", "2"}, {"units", "300"},
                                   {"amount", "54000"}, {"rate", "18000"}}));
    install.add_entry(cost(100001, {{"tr_date", "030326"}, {"tcode", "20"}, {"tr_type", "0"}, {"credit_kind", "E"},
                                    {"amount", "1250"}}));
    install.add_entry(cost(100001, {{"tr_date", "030526"}, {"tcode", "21"}, {"tr_type", "0"}, {"credit_kind", "A"},
                                    {"amount", "7500"}}));
    install.add_entry(cost(200001, {{"tr_date", "031126"}, {"tcode", "20"}, {"tr_type", "0"}, {"credit_kind", "E"},
                                    {"amount", "-500"}, {"desc", "COPY REFUND"}}));
    // Type 1 marks the payment, which differs from the cost entries of type 0 above. It gives no
    // line item and does not move the end of the billing period.
    install.add_entry(cost(200001, {{"tr_date", "031226"}, {"tcode", "20"}, {"tr_type", "1"}, {"credit_kind", "E"},
                                    {"amount", "20000"}, {"desc", "PAYMENT - THANK YOU"}}));

    // A batch final run of every client to REPORT00.TXT, dated 03/15/26.
    ASSERT_EQ(install.run("S{Enter}{Enter}N{Enter}{Enter}"
                          "{Enter}{Enter}{Enter}{Enter}"
                          "{Enter}{Enter}{Enter}"
                          "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}"
                          "{Enter}{Enter}{Enter}"
                          "Y{Enter}"
                          "N{Enter}"
                          "N{Enter}"),
              0)
        << install.error_output();
  }

  // Runs the export as a separate program, so changes to install.settings reach it only after they
  // are saved to the named file in the install folder. Error output is merged into the captured
  // text, which lets the tests compare messages.
  CommandOutput export_ledes(const std::string& settings_file = "block.toml", const std::string& date = "031526") {
    return command_output(std::string(BW_BIN_DIR "/bwdata ledes ") + install.dir().string() + "/data --date " +
                          date + " --out " + install.dir().string() + "/invoices.txt --settings " +
                          install.dir().string() + "/" + settings_file + " 2>&1");
  }

  // The framework builds a new fixture for each test, so one test's changes to the settings do not
  // carry over to another.
  StatementInstall install{4};
};

// The lines of the file, each checked to end in "[]" and cut into its fields.
std::vector<Fields> parsed(const std::string& text) {
  std::vector<Fields> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.ends_with("[]\r")) << line;
    // Drops the "[]" and the carriage return; getline has already removed the newline.
    line.resize(line.size() - 3);
    Fields fields;
    // The added bar closes the last field. Without it an empty CLIENT_MATTER_ID would be lost,
    // since getline returns nothing after a final separator, and the line would count 23 fields.
    std::istringstream parts(line + "|");
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

// The amount of the report line labelled `label`, for each statement in turn.
std::vector<std::string> amounts_after(const std::vector<std::string>& report, const std::string& label) {
  std::vector<std::string> amounts;
  for (const std::string& line : report)
    if (const auto at = line.find(label); at != std::string::npos) {
      std::istringstream rest(line.substr(at + label.size()));
      std::string amount;
      // Reading a word skips the blanks between label and amount and stops at the next one. A line
      // without the label adds nothing, so the list follows the order of the statements.
      rest >> amount;
      amounts.push_back(amount);
    }
  return amounts;
}

TEST_F(LedesExport, AFinalRunReadsBackFieldByFieldAndEachInvoiceAsItsStatementBilledIt) {
  const CommandOutput run = export_ledes();
  ASSERT_EQ(run.status, 0) << run.text;
  const std::vector<Fields> lines = parsed(install.contents("invoices.txt"));
  // Stops the test here if the file is too short, because the next checks index the first two
  // lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], Fields{"LEDES1998B"});
  EXPECT_EQ(lines[1], kHeader);

  // Worked out by hand. 100.001: 1.50 h at 200.00 = 300.00; 2.25 h at 180.00 = 405.00
  // written down by 5.00 to 400.00, its continuation line in its description; an expense
  // of 12.50 and an advance of 75.00: 787.50. 100.002: 0.50 h at 200.00 = 100.00 and a
  // credit of 25.00: 75.00. 200.001: one hour at no charge, 3.00 h at 180.00 = 540.00 and
  // an expense credit of 5.00: 535.00; the payment is no line item.
  const std::string firm = "12-3456789";
  // The eight invoice fields repeat on each of its lines. The period runs from the earliest to the
  // latest line item: for 200.001 it ends on 03/11, not on the payment's 03/12.
  const Fields a = {"20260315", "42", "100", "100.001", "787.50", "20260302", "20260305", "ADAMS V. BROOK LITIGATION"};
  const Fields m = {"20260315", "1", "100", "100.002", "75.00", "20260306", "20260306", "LEASE REVIEW"};
  const Fields b = {"20260315", "1", "200", "200.001", "535.00", "20260309", "20260311", "ESTATE PLAN"};
  // Joins the 8 invoice fields and the 16 line fields into the 24 the header names.
  auto item = [&](const Fields& invoice, Fields rest) {
    Fields whole = invoice;
    whole.insert(whole.end(), rest.begin(), rest.end());
    return whole;
  };
  // In each line, units times unit cost plus adjustment gives the total: 2.25 x 180.00 - 5.00 =
  // 400.00 for the fee written down, and 0.00 x 0.00 - 5.00 = -5.00 for the expense credit.
  const std::vector<Fields> expected = {
      item(a, {"1", "F", "1.50", "0.00", "300.00", "20260302", "L120", "", "A106", "001", "CONFERENCE WITH CLIENT",
               firm, "200.00", "LAWYER, JOHN", "PT", ""}),
      item(a, {"2", "F", "2.25", "-5.00", "400.00", "20260304", "L210", "", "A103", "002",
               "DRAFTING OF AGREEMENT AND REVISIONS WITH THE CLIENT'S COMMENTS", firm, "180.00", "COUNSEL, MARY",
               "LEVEL 2", ""}),
      item(a, {"3", "E", "1.00", "0.00", "12.50", "20260303", "", "E101", "", "", "PHOTOCOPIES", firm, "12.50", "", "",
               ""}),
      item(a, {"4", "E", "1.00", "0.00", "75.00", "20260305", "", "E112", "", "", "FILING FEES", firm, "75.00", "", "",
               ""}),
      item(m, {"1", "F", "0.50", "0.00", "100.00", "20260306", "L120", "", "A106", "001", "CONFERENCE WITH CLIENT", firm,
               "200.00", "LAWYER, JOHN", "PT", ""}),
      item(m, {"2", "IF", "0.00", "-25.00", "-25.00", "20260306", "", "", "", "", "COURTESY DISCOUNT", firm, "0.00", "",
               "", ""}),
      item(b, {"1", "F", "1.00", "-180.00", "0.00", "20260309", "L120", "", "A106", "002", "CONFERENCE WITH CLIENT",
               firm, "180.00", "COUNSEL, MARY", "LEVEL 2", ""}),
      item(b, {"2", "F", "3.00", "0.00", "540.00", "20260310", "L210", "", "A103", "002",
               "DRAFTING OF AGREEMENT AND REVISIONS", firm, "180.00", "COUNSEL, MARY", "LEVEL 2", ""}),
      item(b, {"3", "IE", "0.00", "-5.00", "-5.00", "20260311", "", "", "", "", "COPY REFUND", firm, "0.00", "", "", ""}),
  };
  // The 2 stands for the format line and the header line. The loop below relies on this count to
  // stay within the file.
  ASSERT_EQ(lines.size(), expected.size() + 2);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i + 2].size(), 24u) << "line " << i + 3;
    EXPECT_EQ(lines[i + 2], expected[i]) << "line " << i + 3;
  }

  // Each invoice total is its lines' totals and the current charges its statement printed
  // (fees, costs and credits; no taxes here).
  std::map<std::string, double> line_totals;
  // Field 3 is the matter id and field 12 the line total. For 100.001 the sum is 300.00 + 400.00 +
  // 12.50 + 75.00 = 787.50, which must equal field 4 on each of its lines.
  for (std::size_t i = 2; i < lines.size(); ++i) line_totals[lines[i][3]] += std::stod(lines[i][12]);
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_DOUBLE_EQ(std::stod(lines[i][4]), line_totals[lines[i][3]]);
  EXPECT_EQ(amounts_after(install.lines("REPORT00.TXT"), "CURRENT CHARGES"),
            (std::vector<std::string>{"787.50", "75.00", "535.00"}));
}

TEST_F(LedesExport, AFeeWhoseCodeHasNoTaskCodeIsRefusedWithClientItemAndCode) {
  // Removes the task code of fee record 2 after the run has been billed, so the statements stay as
  // they were and just the export is affected.
  install.settings.ledes.task_codes.erase(2);
  install.settings.save(install.dir().string() + "/partial.toml");
  const CommandOutput run = export_ledes("partial.toml");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.text,
            "bwdata: client 100.001, fee record 2 of 03/04/26: transaction code 2 has no code in [ledes] task_codes, "
            "and complete_codes is \"Y\"\n");
  // A refused export must leave no partial file behind, even though fee record 1 could have been
  // exported.
  EXPECT_FALSE(std::filesystem::exists(install.dir() / "invoices.txt"));
}

TEST_F(LedesExport, ALevelNameLongerThanAClassificationIsRefusedNotCut) {
  // Overwrites the name of level 2 after the run. Level 2 has no entry in the classifications
  // table, so the export uses this name; at 16 characters against the 10 allowed it must be
  // refused, not shortened.
  RecordFile levels(install.data_file("k7level.dta"), LevelName::kLength);
  LevelName level;
  level.name = "SENIOR ASSOCIATE";
  levels.write(2, encode(level));
  const CommandOutput run = export_ledes();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.text,
            "bwdata: client 100.001, fee record 2 of 03/04/26: TIMEKEEPER_CLASSIFICATION \"SENIOR ASSOCIATE\" is 16 "
            "characters, LEDES 1998B allows 10\n");
}

TEST_F(LedesExport, NoRunOfTheDateOrNoFirmIdWritesNothing) {
  // The run is dated 03/15/26, so asking for the next day finds nothing to export.
  const CommandOutput other_day = export_ledes("block.toml", "031626");
  EXPECT_EQ(other_day.status, 1);
  EXPECT_EQ(other_day.text, "bwdata: no final statement of 03/16/26 that billed fees or costs waits for posting\n");
  install.settings.ledes.law_firm_id.clear();
  install.settings.save(install.dir().string() + "/anonymous.toml");
  // Uses the default date again, which does have a run, so the refusal comes from the empty firm
  // id.
  const CommandOutput anonymous = export_ledes("anonymous.toml");
  EXPECT_EQ(anonymous.status, 1);
  EXPECT_EQ(anonymous.text, "bwdata: [ledes] law_firm_id is empty: every LEDES line carries the firm's id\n");
  // Checked once after both refusals, as neither may create the file.
  EXPECT_FALSE(std::filesystem::exists(install.dir() / "invoices.txt"));
}

}  // namespace
}  // namespace bw::test
