// A batch run over a client chain or bill-to record with a damaged link stops at the error screen.
#include <gtest/gtest.h>

#include "data/client_file.h"
#include "data/record_file.h"
#include "statement_install.h"

namespace bw::test {
namespace {

// A batch draft run over every client in number order, to the report file.
constexpr const char* kBatchDraftKeys =
    "S{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y{Enter}N{Enter}";

// Sets the link `field` of client record 1, which the set-up wrote as `written`, to `link`.
void damage_first_client(const StatementInstall& install, double Client::*field, double written, double link) {
  RecordFile master(install.data_file("k7client.dta"), Client::kLength);
  Client first = read_client(master, 1);
  ASSERT_EQ(first.*field, written);
  first.*field = link;
  write_client(master, 1, first);
}

TEST(DamagedChain, ALinkThatIsNoRecordNumberIsRefusedNotCutToOne) {
  // Record 1 is client 1001 and links to record 3 (client 2001); a link of 3.5 cut to 3
  // would still reach it, 2.5 cut to 2 would skip to 3001, and 1e30 is no record at all.
  for (double link : {2.5, 1e30}) {
    StatementInstall install(3);
    for (double number : {1001.0, 3001.0, 2001.0})
      install.add_client({.number = number, .search_name = "SMITH", .name = "SMITH, JOHN"});
    install.data_files_after_setup(kBatchDraftKeys);
    damage_first_client(install, &Client::number_next, 3, link);

    EXPECT_EQ(install.run(kBatchDraftKeys), 1) << link << ": " << install.error_output();
    EXPECT_TRUE(install.any_screen_shows(2, 1, "ERROR # 1004 ")) << link;
    for (const std::string& line : install.lines("REPORT00.TXT"))
      EXPECT_EQ(line.find("3-001"), std::string::npos) << link << ": a client past the damaged link was printed";
  }
}

TEST(DamagedChain, ABillToLinkThatIsNoRecordNumberIsRefusedAndOnePastTheFileReadsBlank) {
  // The bill-to record of client 1001 is record 2; a link of 1.5 cut to 1, or 1, would
  // print the header record as the address.
  for (double link : {1.5, 1.0, 1e30}) {
    StatementInstall install(3);
    // An invoice-style client with a previous balance gets a statement.
    install.add_client({.number = 1001, .search_name = "SMITH", .name = "SMITH, JOHN",
                        .options = {{"opt_invoice", "I"}, {"opt_bill_to", "Y"}}});
    install.add_entry({FixtureEntry::Kind::Ledger, 1001, {{"entry_date", "030126"}, {"fees_due", "10000"}}});
    install.add_billto({1001, {"BILL HOLDINGS"}});
    // A run that printed a statement asks once more whether to print more.
    const std::string keys = std::string(kBatchDraftKeys) + "N{Enter}";
    install.data_files_after_setup(keys);
    damage_first_client(install, &Client::billto_rec, 2, link);

    const int status = install.run(keys);
    if (link < 2) {
      EXPECT_EQ(status, 1) << install.error_output();
      EXPECT_TRUE(install.any_screen_shows(2, 1, "ERROR # 1004 "));
    } else {
      EXPECT_EQ(status, 0) << install.error_output();
      EXPECT_FALSE(install.lines("REPORT00.TXT").empty());
    }
    for (const std::string& line : install.lines("REPORT00.TXT"))
      EXPECT_EQ(line.find("BILL HOLDINGS"), std::string::npos) << link;
  }
}

}  // namespace
}  // namespace bw::test
