// bwdata check: a sound directory passes; loops, stray links, back links and counts are found.
#include "tools/data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "load_lines.h"
#include "support/temp_dir.h"
#include "tools/dump_load.h"

namespace bw {
namespace {

using test::load;

// Two clients on both chains and in both indexes; ADAMS has two fees, BAKER one ledger
// entry and one producer record.
void write_sound_directory(const test::TempDir& dir) {
  // ADAMS becomes record 1 and BAKER record 2. Link fields left out count as 0, the end of a
  // chain. The ledger and producer files both have a header as record 1, yet the one ledger entry
  // is linked as 2 and the one producer record as 1, so the two kinds of link must not be mixed up
  // when cases are added.
  load(dir, "client",
       "{\"client_no\":1001,\"name\":\"ADAMS\",\"search_name\":\"ADAMS\",\"number_next\":2,\"name_next\":2,"
       "\"fee_first\":1,\"fee_last\":2}\n"
       "{\"client_no\":1002,\"name\":\"BAKER\",\"search_name\":\"BAKER\",\"number_prev\":1,\"name_prev\":1,"
       "\"ledger_first\":2,\"ledger_last\":2,\"pymt_first\":1,\"pymt_last\":1}\n");
  // The first line is the header with its two counts, the second an index record: key and record
  // number stand at the same position in the two lists, in the order of the chain.
  load(dir, "client-key", "{\"rec\":1,\"entry_count\":2,\"client_count\":2}\n{\"key\":[1001,1002],\"record\":[1,2]}\n");
  load(dir, "name-key", "{\"key\":[\"ADAMS\",\"BAKER\"],\"record\":[1,2]}\n");
  load(dir, "fee", "{\"client_no\":1001,\"next_fee\":2}\n{\"client_no\":1001}\n");
  load(dir, "ledger", "{\"client_no\":1002,\"fees_billed\":50000}\n");
  load(dir, "pymt", "{\"client_no\":1002,\"producer_code\":\"001\"}\n");
}

// The baseline for the tests below: they change this directory in one respect and expect a line
// about that change, which means something only if the unchanged directory gives none.
TEST(DataCheck, ASoundDirectoryHasNoProblems) {
  test::TempDir dir;
  write_sound_directory(dir);
  EXPECT_EQ(check_data(dir.path().string()), std::vector<std::string>{});
}

TEST(DataCheck, EachFaultIsOneLine) {
  struct Case {
    std::string family, lines, problem;
  };
  // The first fee case links 1 to 2 and back to 1; the second links to 7 in a file of two records.
  // In the fourth, record 1 ends the chain although the client's fee_last is 2. The first ledger
  // entry must have prev_entry 0, so 5 is reported. The head link 1e-30 is not zero, so it must
  // not pass for an empty chain, and as it names no record it is reported like a link past the
  // end.
  const Case cases[] = {
      {"fee", "{\"client_no\":1001,\"next_fee\":2}\n{\"client_no\":1001,\"next_fee\":1}\n",
       "k7fee.dta: fee chain of client 1001 (record 1): loops back to record 1"},
      {"fee", "{\"client_no\":1001,\"next_fee\":2}\n{\"client_no\":1001,\"next_fee\":7}\n",
       "k7fee.dta: fee chain of client 1001 (record 1): the link 7 of record 2 points past the end"},
      {"fee", "{\"client_no\":1001,\"next_fee\":2}\n{\"client_no\":1002}\n",
       "k7fee.dta: fee chain of client 1001 (record 1): record 2 belongs to client 1002"},
      {"fee", "{\"client_no\":1001}\n{\"client_no\":1001}\n",
       "k7fee.dta: fee chain of client 1001 (record 1): ends at record 1 but the client's last link is 2"},
      {"ledger", "{\"rec\":1,\"count\":3}\n{\"client_no\":1002}\n",
       "k7ledger.dta: header count 3 needs 3 data records but the file holds 1"},
      {"ledger", "{\"client_no\":1002,\"prev_entry\":5}\n",
       "k7ledger.dta: ledger chain of client 1002 (record 2): record 2 has prev_entry 5 instead of 0"},
      {"pymt", "{\"rec\":1,\"count\":\"1x\"}\n{\"client_no\":1002}\n",
       "k7pymt.dta: header count \"1x      \" is not a counter"},
      {"client",
       "{\"client_no\":1001,\"name\":\"ADAMS\",\"search_name\":\"ADAMS\",\"number_next\":2,\"name_next\":2,"
       "\"fee_first\":1,\"fee_last\":2}\n"
       "{\"client_no\":1002,\"name\":\"BAKER\",\"search_name\":\"BAKER\",\"number_prev\":1,\"name_prev\":1,"
       "\"ledger_first\":2,\"ledger_last\":2,\"pymt_first\":1e-30,\"pymt_last\":1}\n",
       "k7pymt.dta: producer chain of client 1002 (record 2): the link 1e-30 of the head points past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    test::TempDir dir;
    write_sound_directory(dir);
    // Loading a family again overwrites its records rather than adding to them: the ledger line
    // with prev_entry 5 replaces record 2. The other files stay sound.
    load(dir, c.family, c.lines);
    auto problems = check_data(dir.path().string());
    // Has to be an ASSERT, as front() on an empty vector is undefined.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), c.problem);
  }
}

TEST(DataCheck, TheClientChainsAndIndexesAreChecked) {
  test::TempDir dir;
  write_sound_directory(dir);
  // The names now run BAKER, ADAMS against the chain's ADAMS, BAKER. Each still points to its own
  // record, so the order is the only thing wrong with this index.
  load(dir, "name-key", "{\"key\":[\"BAKER\",\"ADAMS\"],\"record\":[2,1]}\n");
  // Counts that read right, so that every client's chains are walked through the noise.
  load(dir, "client-key", "{\"rec\":1,\"entry_count\":4,\"client_count\":4}\n");
  // The header counts four clients while the master holds two, so a line about either the counts
  // or the name order satisfies this.
  EXPECT_FALSE(check_data(dir.path().string()).empty());
}

TEST(DataCheck, AMissingIndexNextToClientsIsAProblem) {
  for (const char* index : {"k7client.key", "k7name.key"}) {
    test::TempDir dir;
    write_sound_directory(dir);
    std::filesystem::remove(dir.file(index));
    const std::string line = dir.file(index) + ": missing next to a client master that holds records";
    auto problems = check_data(dir.path().string());
    // Searched for rather than compared as the whole list, since the missing index may bring other
    // lines with it. This line gives the full path, unlike the chain lines, which begin with the
    // bare file name.
    EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << index;
  }
}

TEST(DataCheck, ANumberIndexWithoutItsHeaderNextToClientsIsAProblem) {
  // The client count lives only in that header: without it every run would see no clients.
  for (std::uintmax_t length : {0, 100}) {
    test::TempDir dir;
    write_sound_directory(dir);
    // Length 0 leaves an empty file and 100 a piece shorter than one 256-byte index record; both
    // must be reported as having no header.
    std::filesystem::resize_file(dir.file("k7client.key"), length);
    auto problems = check_data(dir.path().string());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "k7client.key: no header record, next to a client master that holds records"),
              problems.end())
        << length;
  }
}

TEST(DataCheck, AMissingFileThatAChainStartsInIsAProblem) {
  // The sound directory has no cost file and no description files, and no chain into them.
  struct Case {
    std::string removed, family, lines, problem;
  };
  // The first three cases remove a file that a client's chain starts in. The last removes nothing:
  // it gives fee 1 a description link of 1, and the description file was never there.
  const Case cases[] = {
      {"k7fee.dta", "", "", "k7fee.dta: fee chain of client 1001 (record 1): the head links to 1 but the file is missing"},
      {"k7ledger.dta", "", "",
       "k7ledger.dta: ledger chain of client 1002 (record 2): the head links to 2 but the file is missing"},
      {"k7pymt.dta", "", "",
       "k7pymt.dta: producer chain of client 1002 (record 2): the head links to 1 but the file is missing"},
      {"", "fee", "{\"client_no\":1001,\"next_fee\":2,\"desc_first\":1}\n{\"client_no\":1001}\n",
       "k7fdesc1.dta: description chain of k7fee.dta record 1: the head links to 1 but the file is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed + c.lines);
    test::TempDir dir;
    write_sound_directory(dir);
    if (!c.removed.empty()) std::filesystem::remove(dir.file(c.removed));
    if (!c.family.empty()) load(dir, c.family, c.lines);
    // The whole list is compared, so the files that are absent without a chain into them must not
    // give a line of their own.
    EXPECT_EQ(check_data(dir.path().string()), std::vector<std::string>{c.problem});
  }
}

TEST(DataCheck, TwoChainsSharingARecordWithoutAnOwnerAreFound) {
  // Allocation and description records name no client: only the second chain to reach a
  // record shows the damage.
  struct Case {
    std::vector<std::pair<std::string, std::string>> loads;
    std::string problem;
  };
  // Replaces record 2 only, leaving ADAMS alone, and moves ledger_last to 3 to fit the two ledger
  // entries of the first case. With the old value the chain's end would be a second fault.
  const std::string baker =
      "{\"rec\":2,\"client_no\":1002,\"name\":\"BAKER\",\"search_name\":\"BAKER\",\"number_prev\":1,"
      "\"name_prev\":1,\"ledger_first\":2,\"ledger_last\":3,\"pymt_first\":1,\"pymt_last\":1}\n";
  // In the first case ledger entry 2 starts at allocation record 2, which goes on to 3, and entry
  // 3 starts at 3, so record 3 is reached twice. The ledger entries themselves are linked properly
  // in both directions. In the second case fee 1 takes descriptions 1 and 2, and fee 2 starts at
  // 2.
  const Case cases[] = {
      {{{"client", baker},
        {"ledger",
         "{\"rec\":2,\"client_no\":1002,\"entry_type\":\"R\",\"next_entry\":3,\"alloc_record\":2}\n"
         "{\"rec\":3,\"client_no\":1002,\"entry_type\":\"R\",\"prev_entry\":2,\"alloc_record\":3}\n"},
        {"pymalc", "{\"rec\":2,\"alloc_next\":3}\n{\"rec\":3}\n"}},
       "k7pymalc.dta: allocation chain of ledger entry 3: record 3 is also on the allocation chain of ledger entry 2"},
      {{{"fee", "{\"client_no\":1001,\"next_fee\":2,\"desc_first\":1}\n{\"client_no\":1001,\"desc_first\":2}\n"},
        {"fee-desc", "{\"next_desc\":2}\n{}\n"}},
       "k7fdesc1.dta: description chain of k7fee.dta record 2: record 2 is also on the description chain of k7fee.dta "
       "record 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    test::TempDir dir;
    write_sound_directory(dir);
    for (const auto& [family, lines] : c.loads) load(dir, family, lines);
    EXPECT_EQ(check_data(dir.path().string()), std::vector<std::string>{c.problem});
  }
}

TEST(DataCheck, ABillToLinkMustNameABillToRecordOfTheClient) {
  struct Case {
    std::string billto_rec, problem;
  };
  const std::string what = "k7billto.dta: bill-to record of client 1001 (record 1): ";
  // The bill-to file ends at record 3: 2 is the client's own record, 3 belongs to the other
  // client, 4 lies past the end and 1 is the header. The fraction 2.5 must not be rounded to a
  // record that exists. An empty problem means that no line is expected.
  const Case cases[] = {
      {"2", ""},
      {"3", what + "record 3 belongs to client 1002"},
      {"4", what + "the link 4 of the head points past the end"},
      {"2.5", what + "the link 2.5 of the head points past the end"},
      {"1", what + "the link 1 of the head names the header record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.billto_rec);
    test::TempDir dir;
    write_sound_directory(dir);
    load(dir, "client",
         "{\"rec\":1,\"client_no\":1001,\"name\":\"ADAMS\",\"search_name\":\"ADAMS\",\"number_next\":2,"
         "\"name_next\":2,\"fee_first\":1,\"fee_last\":2,\"billto_rec\":" + c.billto_rec + "}\n");
    load(dir, "billto", "{\"rec\":2,\"client_no\":1001}\n{\"rec\":3,\"client_no\":1002}\n");
    EXPECT_EQ(check_data(dir.path().string()), c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
  }
  // A link into a bill-to file that is not there.
  test::TempDir dir;
  write_sound_directory(dir);
  load(dir, "client",
       "{\"rec\":1,\"client_no\":1001,\"name\":\"ADAMS\",\"search_name\":\"ADAMS\",\"number_next\":2,"
       "\"name_next\":2,\"fee_first\":1,\"fee_last\":2,\"billto_rec\":2}\n");
  // The link 2 is the one accepted above; only the absence of the file makes it a problem.
  EXPECT_EQ(check_data(dir.path().string()),
            std::vector<std::string>{what + "the head links to 2 but the file is missing"});
}

TEST(DataCheck, FilesOfNoiseGiveProblemLinesNotACrash) {
  test::TempDir dir;
  // A fixed seed gives the same noise on each run, so a failure can be repeated. It is not reset
  // between files, so they do not all start with the same bytes.
  std::uint32_t seed = 11;
  for (const char* family : {"client", "client-key", "name-key", "fee", "exp", "fee-desc", "exp-desc", "ledger", "pymt",
                             "pymalc", "billto", "clrate"}) {
    const Family& f = *find_family(family);
    // Written directly, not through load, so that the bytes need not form valid fields. The stream
    // closes at the end of each turn, before the check reads the file.
    std::ofstream out(dir.file(f.file), std::ios::binary);
    for (int i = 0; i < 4 * f.data.length; ++i) {
      // A linear congruential step that relies on unsigned 32-bit wrap-around. The top byte is
      // used because the low bits of such a generator repeat after short periods.
      seed = seed * 1664525u + 1013904223u;
      out.put(static_cast<char>(seed >> 24));
    }
  }
  // Counts that read right, so that every client's chains are walked through the noise.
  load(dir, "client-key", "{\"rec\":1,\"entry_count\":4,\"client_count\":4}\n");
  // The lines themselves are not compared: what matters is that the check returns at all and has
  // something to report.
  EXPECT_FALSE(check_data(dir.path().string()).empty());
}

}  // namespace
}  // namespace bw
