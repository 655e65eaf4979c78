// Rebuilding full client indexes, and the problems the chain and index check reports.
#include "data/client_index_maintenance.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>

#include "data/io_error.h"
#include "client_files_fixture.h"

namespace bw {
namespace {

using ::testing::Contains;

// Tests the two halves of index upkeep on five clients: the rebuild, which writes index entries by
// following the number and name chains, and the check, which compares master records, chains and
// indexes and returns one text per problem. Record numbers follow the order of the add calls in
// SetUp, and the expected texts depend on them. change_client rewrites a single master record and
// leaves its neighbours and the indexes alone, which is how a test makes them disagree.
class ClientIndexMaintenanceTest : public test::ClientFilesTest {
 protected:
  // Numbers 250 r4, 500 r2, 750 r3, 1000 r1, 2000 r5; names ADAMS r4, MILLER r1, NOLAN r3,
  // PARKER r2, ZIMMER r5. The indexes hold head and tail only.
  void SetUp() override {
    add(1000, "MILLER"), add(500, "PARKER"), add(750, "NOLAN"), add(250, "ADAMS"), add(2000, "ZIMMER");
  }
  void change_client(long long record, const std::function<void(Client&)>& change) {
    Client c = client(record);
    change(c);
    write_client(files.master, record, c);
  }
};

TEST_F(ClientIndexMaintenanceTest, RebuildWritesOneEntryPerLiveClientInChainOrder) {
  Record header = files.number_index.read(1);
  header.put_counter(24, 3);  // a counter other programs keep
  files.number_index.write(1, header);
  remove_client(files, 3);

  rebuild_client_indexes(files);
  EXPECT_EQ(number_entries(), (std::vector<std::pair<double, double>>{{250, 4}, {500, 2}, {1000, 1}, {2000, 5}}));
  EXPECT_EQ(name_entries(), (std::vector<std::pair<std::string, double>>{
                                {"ADAMS   ", 4}, {"MILLER  ", 1}, {"PARKER  ", 2}, {"ZIMMER  ", 5}}));
  // Five counters of eight characters. The first drops to 4 live entries, the second stays at 5
  // because the removed client's record still takes up its place in the master, and the fourth, at
  // offset 24, keeps the 3 stored above.
  EXPECT_EQ(files.number_index.read(1).get_text(0, 40), "       4       5       0       3       0");
  EXPECT_EQ(files.name_index.read(1).get_text(0, 256), "       4" + std::string(248, ' '));
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientIndexMaintenanceTest, RebuildRefusesABrokenChainAndWritesNothing) {
  // Only the name chain is damaged. The number index must stay unwritten as well, so both chains
  // have to be proved sound before either index is touched.
  change_client(5, [](Client& c) { c.name_next = 4; });  // ZIMMER leads back to ADAMS
  Record number_entries = files.number_index.read(2), name_entries = files.name_index.read(2);
  try {
    rebuild_client_indexes(files);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
    EXPECT_NE(std::string(e.what()).find("name chain: loops"), std::string::npos) << e.what();
  }
  EXPECT_EQ(files.number_index.read(2), number_entries);
  EXPECT_EQ(files.name_index.read(2), name_entries);
  // Two entries, the head and the tail, are what the adds left; a rebuild that had begun would
  // have raised the count to five.
  EXPECT_EQ(entry_count(ClientOrder::Number), 2);
}

TEST_F(ClientIndexMaintenanceTest, CheckNamesEachKindOfFault) {
  EXPECT_TRUE(check_client_files(files).empty());
  rebuild_client_indexes(files);
  ASSERT_TRUE(check_client_files(files).empty());

  struct Case {
    const char* what;
    // Works on whatever the fixture's files member holds when it is called, not when the table is
    // built, so the loop can point it at a copy.
    std::function<void()> damage;
    const char* problem;
  };
  const Case cases[] = {
      {"broken back link", [&] { change_client(3, [](Client& c) { c.number_prev = 4; }); },
       "number chain: record 3 links back to 4, not to record 2"},
      {"loop", [&] { change_client(5, [](Client& c) { c.name_next = 1; }); },
       "name chain: loops: record 5 leads back to record 1"},
      {"unsorted index",
       [&] {
         // Entries 2 and 3 trade places while each key still matches its record, so the order is
         // the only thing wrong.
         write_index_entry(files.number_index, 2, IndexEntry{number_key(750), 3});
         write_index_entry(files.number_index, 3, IndexEntry{number_key(500), 2});
       },
       "k7client.key: entry 3 (500) is below entry 2 (750)"},
      {"link past the end", [&] { change_client(1, [](Client& c) { c.number_next = 9; }); },
       "number chain: record 1 links to 9, past the client records"},
      {"client left off", [&] { change_client(1, [](Client& c) { c.number_next = 0; }); },
       "number chain: live record 5 (client 2000) is not on the chain"},
      {"tail not indexed", [&] { write_index_entry(files.name_index, 5, IndexEntry{name_key("PARKER"), 2}); },
       "k7name.key: entry 5 names record 2, not the tail of the name chain (record 5)"},
      {"deleted client still linked", [&] { change_client(2, [](Client& c) { c.tk_primary = "000"; }); },
       "deleted record 2 (client 500) keeps chain links"},
      {"entry on a deleted client", [&] { change_client(2, [](Client& c) { c.tk_primary = "000"; }); },
       "k7client.key: entry 2 names record 2, a deleted client"},
      {"entry key differs", [&] { write_index_entry(files.name_index, 2, IndexEntry{name_key("MILLAR"), 1}); },
       "k7name.key: entry 2 has key \"MILLAR  \" but record 1 holds \"MILLER  \""},
      {"client_count past the file", [&] { write_client_count(files.number_index, 9); },
       "k7client.key: client_count 9 is past the end of k7client.dta (5 records)"},
      {"entry_count past the file", [&] { write_entry_count(files.name_index, ClientOrder::Name, 40); },
       "k7name.key: entry_count 40 but the file holds only 16 entries"},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy of the rebuilt files, so no fault carries over into the next
    // case.
    test::TempDir copy;
    for (const char* name : {"k7client.dta", "k7client.key", "k7name.key"})
      std::filesystem::copy_file(dir.file(name), copy.file(name));
    ClientFiles sound = std::move(files);
    files = ClientFiles::open(copy.prefix());
    c.damage();
    // Looks for one text among the results because one fault can give several: marking client 500
    // deleted yields both the chain-link problem and the index-entry problem, which are two
    // separate cases above.
    EXPECT_THAT(check_client_files(files), Contains(std::string(c.problem))) << c.what;
    // Puts the undamaged files back, which also lets go of the copy's files before its temporary
    // folder is destroyed at the end of the pass.
    files = std::move(sound);
  }
}

}  // namespace
}  // namespace bw
