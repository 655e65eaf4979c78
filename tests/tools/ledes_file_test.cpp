// The LEDES 1998B lines of hand-made invoices: the layout, and fields that cannot be sent.
#include <gtest/gtest.h>

#include "tools/ledes_file.h"

namespace bw {
namespace {

// Builds one valid invoice with a single fee item and checks the text that ledes_1998b makes of
// it, down to the last separator. The refusal tests start from the same invoice, let a small
// function spoil one field, and compare the whole LedesError message, so that field is the only
// possible cause. The order of surname and first names is tested on its own through surname_first.
LedesInvoice one_fee_invoice() {
  LedesItem item;
  item.type = "F";
  item.what = "fee record 7 of 12/30/69";
  item.date = "123069";
  // Units and amounts are whole hundredths, and the figures agree: 1.25 units at 200.00 make
  // 250.00, and the adjustment of -10.00 leaves the total of 240.00.
  item.units = 125;
  item.unit_cost = 20000;
  item.adjustment = -1000;
  item.total = 24000;
  item.task_code = "L120";
  item.timekeeper_id = "003";
  item.timekeeper_name = "LAWYER, JOHN";
  item.description = "CONFÉRENCE";
  LedesInvoice invoice{"104.001", "010270", 12, "104", "ESTATE", {item}};
  return invoice;
}

// Years below 70 are of the 2000s: 12/30/69 is in 2069, 01/02/70 in 1970.
TEST(LedesFile, OneLinePerItemWithTheInvoiceFieldsAndTheCenturyOfEachDate) {
  // With one item, its date is both the start and the end of the billing period and its total is
  // the invoice total. The invoice date is a separate field and falls in the other century.
  EXPECT_EQ(ledes_1998b({one_fee_invoice()}, "FIRM"),
            "LEDES1998B[]\r\n"
            "INVOICE_DATE|INVOICE_NUMBER|CLIENT_ID|LAW_FIRM_MATTER_ID|INVOICE_TOTAL|BILLING_START_DATE|BILLING_END_DATE|"
            "INVOICE_DESCRIPTION|LINE_ITEM_NUMBER|EXP/FEE/INV_ADJ_TYPE|LINE_ITEM_NUMBER_OF_UNITS|"
            "LINE_ITEM_ADJUSTMENT_AMOUNT|LINE_ITEM_TOTAL|LINE_ITEM_DATE|LINE_ITEM_TASK_CODE|LINE_ITEM_EXPENSE_CODE|"
            "LINE_ITEM_ACTIVITY_CODE|TIMEKEEPER_ID|LINE_ITEM_DESCRIPTION|LAW_FIRM_ID|LINE_ITEM_UNIT_COST|"
            "TIMEKEEPER_NAME|TIMEKEEPER_CLASSIFICATION|CLIENT_MATTER_ID[]\r\n"
            "19700102|12|104|104.001|240.00|20691230|20691230|ESTATE|1|F|1.25|-10.00|240.00|20691230|L120|||003|"
            "CONFÉRENCE|FIRM|200.00|LAWYER, JOHN||[]\r\n");
  // One name for each column of the header line above; a column added or dropped has to change
  // both.
  EXPECT_EQ(ledes_field_names().size(), 24u);
}

struct Refusal {
  const char* label;
  // A plain function pointer is enough because the lambdas below capture nothing and convert to
  // it.
  void (*spoil)(LedesInvoice&);
  const char* message;
};

class LedesRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LedesRefusal, NamesTheClientTheItemAndTheField) {
  // Each case spoils its own new invoice, so no change carries over to the next.
  LedesInvoice invoice = one_fee_invoice();
  GetParam().spoil(invoice);
  try {
    ledes_1998b({invoice}, "FIRM");
    FAIL() << "accepted";
  } catch (const LedesError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Either "|" or the pair "[]" inside a field is refused, since a reader would take it for the end
// of a field or a line. The last argument turns the label into the test's name, so labels must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, LedesRefusal,
    testing::Values(
        Refusal{"SeparatorInADescription", [](LedesInvoice& i) { i.items[0].description = "COPIES | BINDING"; },
                "client 104.001, fee record 7 of 12/30/69: LINE_ITEM_DESCRIPTION \"COPIES | BINDING\" holds \"|\", "
                "\"[]\" or a line end, which LEDES 1998B uses between fields and lines"},
        Refusal{"LineEndInTheMatter", [](LedesInvoice& i) { i.description = "SEE [] BELOW"; },
                "client 104.001, the invoice: INVOICE_DESCRIPTION \"SEE [] BELOW\" holds \"|\", \"[]\" or a line "
                "end, which LEDES 1998B uses between fields and lines"},
        // Lengths count characters, not bytes: 30 with an accent fit, 31 do not.
        Refusal{"LongTimekeeperName", [](LedesInvoice& i) { i.items[0].timekeeper_name = std::string(30, 'N') + "É"; },
                "client 104.001, fee record 7 of 12/30/69: TIMEKEEPER_NAME \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNÉ\" is 31 "
                "characters, LEDES 1998B allows 30"},
        // Amounts count as written: 1234567.89 still fits ten characters.
        Refusal{"TotalPastTenCharacters", [](LedesInvoice& i) { i.items[0].total = 1234567890; },
                "client 104.001, fee record 7 of 12/30/69: LINE_ITEM_TOTAL \"12345678.90\" is 11 characters, LEDES "
                "1998B allows 10"}),
    [](const auto& test_info) { return std::string(test_info.param.label); });

TEST(LedesFile, TimekeeperNamesSurnameFirst) {
  // The last word is taken as the surname and trailing blanks are dropped. A slash already marks
  // the surname and becomes a comma; a name with a comma, or of a single word, stays as it is.
  for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
           {"JOHN LAWYER         ", "LAWYER, JOHN"},
           {"MARY ANN SMITH", "SMITH, MARY ANN"},
           {"COUNSEL/MARY", "COUNSEL, MARY"},
           {"DOE, JANE", "DOE, JANE"},
           {"CHER", "CHER"}})
    EXPECT_EQ(surname_first(name), expected) << name;
}

}  // namespace
}  // namespace bw
