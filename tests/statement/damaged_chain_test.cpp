// A batch run over a client chain with a damaged link stops at the error screen.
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

TEST(DamagedChain, ALinkThatIsNoRecordNumberIsRefusedNotCutToOne) {
  // Record 1 is client 1001 and links to record 3 (client 2001); a link of 3.5 cut to 3
  // would still reach it, 2.5 cut to 2 would skip to 3001, and 1e30 is no record at all.
  for (double link : {2.5, 1e30}) {
    StatementInstall install(3);
    for (double number : {1001.0, 3001.0, 2001.0})
      install.add_client({.number = number, .search_name = "SMITH", .name = "SMITH, JOHN"});
    install.data_files_after_setup(kBatchDraftKeys);
    RecordFile master(install.data_file("k7client.dta"), Client::kLength);
    Client first = read_client(master, 1);
    ASSERT_EQ(first.number_next, 3);
    first.number_next = link;
    write_client(master, 1, first);
    master.close();

    EXPECT_EQ(install.run(kBatchDraftKeys), 1) << link << ": " << install.error_output();
    EXPECT_TRUE(install.any_screen_shows(2, 1, "ERROR # 1004 ")) << link;
    for (const std::string& line : install.lines("REPORT00.TXT"))
      EXPECT_EQ(line.find("3-001"), std::string::npos) << link << ": a client past the damaged link was printed";
  }
}

}  // namespace
}  // namespace bw::test
