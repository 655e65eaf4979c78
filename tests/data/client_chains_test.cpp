// Client chains and index files: the bytes of each add and delete, searches and browsing.
#include "data/client_chains.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/client_index_maintenance.h"
#include "data/io_error.h"
#include "client_files_fixture.h"

namespace bw {
namespace {

using test::hex_bytes;

// Keys and record numbers in the 8-byte binary layout, worked out by hand.
const std::string k250 = hex_bytes("00 00 00 00 00 00 7A 88");
const std::string k500 = hex_bytes("00 00 00 00 00 00 7A 89");
const std::string k750 = hex_bytes("00 00 00 00 00 80 3B 8A");
const std::string k1000 = hex_bytes("00 00 00 00 00 00 7A 8A");
const std::string k2000 = hex_bytes("00 00 00 00 00 00 7A 8B");
const std::string r1 = hex_bytes("00 00 00 00 00 00 00 81");
const std::string r2 = hex_bytes("00 00 00 00 00 00 00 82");
const std::string r4 = hex_bytes("00 00 00 00 00 00 00 83");
const std::string r5 = hex_bytes("00 00 00 00 00 00 20 83");

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string text_of(const Record& r) { return std::string(r.bytes().begin(), r.bytes().end()); }

class ClientChainsTest : public test::ClientFilesTest {
 protected:
  std::string index_record(ClientOrder order, long long n) const { return text_of(files.index(order).read(n)); }
  // (number_next, number_prev, name_next, name_prev) of a client record.
  std::vector<double> links(long long record) const {
    Client c = client(record);
    return {c.number_next, c.number_prev, c.name_next, c.name_prev};
  }
  // Records 1 and 2 of both indexes: the header counters and the entry slots, then spaces.
  void expect_indexes(const std::string& number_header, const std::string& number_slots,
                      const std::string& name_header, const std::string& name_slots) const {
    auto padded = [](const std::string& text) { return text + spaces(256 - static_cast<int>(text.size())); };
    EXPECT_EQ(index_record(ClientOrder::Number, 1), padded(number_header));
    EXPECT_EQ(index_record(ClientOrder::Number, 2), padded(number_slots));
    EXPECT_EQ(index_record(ClientOrder::Name, 1), padded(name_header));
    EXPECT_EQ(index_record(ClientOrder::Name, 2), padded(name_slots));
  }
};

TEST_F(ClientChainsTest, AddingClientsKeepsOneEntryEachWhileTwoThenHeadAndTail) {
  // 1. The first client.
  EXPECT_EQ(add(1000, "MILLER"), 1);
  expect_indexes("       1       1       0       0       0       0       0", k1000 + r1, "       1", "MILLER  " + r1);
  EXPECT_EQ(links(1), (std::vector<double>{0, 0, 0, 0}));

  // 2. A lower number that sorts after by name: head of the number chain, tail of the name chain.
  EXPECT_EQ(add(500, "PARKER"), 2);
  expect_indexes("       2       2       0       0       0       0       0", k500 + r2 + k1000 + r1, "       2",
                 "MILLER  " + r1 + "PARKER  " + r2);
  EXPECT_EQ(links(1), (std::vector<double>{0, 2, 2, 0}));
  EXPECT_EQ(links(2), (std::vector<double>{1, 0, 0, 1}));

  // 3. Between the two in both orders: linked, not indexed.
  EXPECT_EQ(add(750, "NOLAN"), 3);
  expect_indexes("       2       3       0       0       0       0       0", k500 + r2 + k1000 + r1, "       2",
                 "MILLER  " + r1 + "PARKER  " + r2);
  EXPECT_EQ(links(2), (std::vector<double>{3, 0, 0, 3}));
  EXPECT_EQ(links(3), (std::vector<double>{1, 2, 2, 1}));
  EXPECT_EQ(links(1), (std::vector<double>{0, 3, 3, 0}));
  NumberSearch middle = find_by_number(files, 750, 0);
  EXPECT_TRUE(middle.found);
  EXPECT_EQ(middle.record, 3);
  EXPECT_EQ(middle.predecessor, 2);
  EXPECT_EQ(find_by_name(files, "NO").record, 3);

  // 4. Below every key: replaces entry 1.
  EXPECT_EQ(add(250, "ADAMS"), 4);
  expect_indexes("       2       4       0       0       0       0       0", k250 + r4 + k1000 + r1, "       2",
                 "ADAMS   " + r4 + "PARKER  " + r2);
  EXPECT_EQ(links(4), (std::vector<double>{2, 0, 1, 0}));

  // 5. Above every key: replaces the last entry.
  EXPECT_EQ(add(2000, "ZIMMER"), 5);
  expect_indexes("       2       5       0       0       0       0       0", k250 + r4 + k2000 + r5, "       2",
                 "ADAMS   " + r4 + "ZIMMER  " + r5);
  EXPECT_EQ(links(5), (std::vector<double>{0, 1, 0, 2}));

  EXPECT_EQ(chain(ClientOrder::Number), (std::vector<long long>{4, 2, 3, 1, 5}));
  EXPECT_EQ(chain(ClientOrder::Name), (std::vector<long long>{4, 1, 3, 2, 5}));
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientChainsTest, ASecondClientCanHeadTheNameChainWhileTailingTheNumberChain) {
  add(1000, "MILLER");
  // While there are at most two clients the name index header is written afresh; the number
  // index header keeps what it holds besides the counts.
  Record name_header = files.name_index.read(1);
  name_header.put_text(100, 3, "XYZ");
  files.name_index.write(1, name_header);
  Record number_header = files.number_index.read(1);
  number_header.put_text(100, 3, "XYZ");
  files.number_index.write(1, number_header);

  EXPECT_EQ(add(2000, "ADAMS"), 2);
  EXPECT_EQ(index_record(ClientOrder::Number, 1),
            "       2       2       0       0       0       0       0" + spaces(44) + "XYZ" + spaces(153));
  EXPECT_EQ(index_record(ClientOrder::Number, 2), k1000 + r1 + k2000 + r2 + spaces(224));
  EXPECT_EQ(index_record(ClientOrder::Name, 1), "       2" + spaces(248));
  EXPECT_EQ(index_record(ClientOrder::Name, 2), "ADAMS   " + r2 + "MILLER  " + r1 + spaces(224));
  EXPECT_EQ(links(1), (std::vector<double>{2, 0, 0, 2}));
  EXPECT_EQ(links(2), (std::vector<double>{0, 1, 1, 0}));
}

TEST_F(ClientChainsTest, DeletingGivesEveryEntryOfTheClientToItsNeighbour) {
  // Numbers 250 r4, 500 r2, 750 r3, 1000 r1, 2000 r5; names ADAMS r4, MILLER r1, NOLAN r3,
  // PARKER r2, ZIMMER r5; both indexes full.
  add(1000, "MILLER"), add(500, "PARKER"), add(750, "NOLAN"), add(250, "ADAMS"), add(2000, "ZIMMER");
  rebuild_client_indexes(files);

  using N = std::vector<std::pair<double, double>>;
  using S = std::vector<std::pair<std::string, double>>;
  struct Case {
    long long record;
    N numbers;
    S names;
  };
  const Case cases[] = {
      {2, N{{250, 4}, {750, 3}, {750, 3}, {1000, 1}, {2000, 5}},
       S{{"ADAMS   ", 4}, {"MILLER  ", 1}, {"NOLAN   ", 3}, {"ZIMMER  ", 5}, {"ZIMMER  ", 5}}},
      {3, N{{250, 4}, {1000, 1}, {1000, 1}, {1000, 1}, {2000, 5}},
       S{{"ADAMS   ", 4}, {"MILLER  ", 1}, {"ZIMMER  ", 5}, {"ZIMMER  ", 5}, {"ZIMMER  ", 5}}},
      // The tail goes: its entries fall to the client before it.
      {5, N{{250, 4}, {1000, 1}, {1000, 1}, {1000, 1}, {1000, 1}},
       S{{"ADAMS   ", 4}, {"MILLER  ", 1}, {"MILLER  ", 1}, {"MILLER  ", 1}, {"MILLER  ", 1}}},
      {1, N{{250, 4}, {250, 4}, {250, 4}, {250, 4}, {250, 4}},
       S{{"ADAMS   ", 4}, {"ADAMS   ", 4}, {"ADAMS   ", 4}, {"ADAMS   ", 4}, {"ADAMS   ", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    remove_client(files, c.record);
    EXPECT_EQ(number_entries(), c.numbers);
    EXPECT_EQ(name_entries(), c.names);
    EXPECT_EQ(links(c.record), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(client(c.record).tk_primary, "000");
    EXPECT_TRUE(check_client_files(files).empty());
  }
  EXPECT_EQ(chain(ClientOrder::Number), (std::vector<long long>{4}));
  EXPECT_EQ(chain(ClientOrder::Name), (std::vector<long long>{4}));
}

TEST_F(ClientChainsTest, DeletingTheOnlyClientEmptiesTheIndexesAndTheNextAddTakesRecordOne) {
  add(1000, "MILLER"), add(500, "PARKER");
  // Counters other programs keep in the number index header are reset with the rest.
  Record header = files.number_index.read(1);
  header.put_counter(16, 7);
  files.number_index.write(1, header);

  remove_client(files, 2);
  EXPECT_EQ(number_entries(), (std::vector<std::pair<double, double>>{{1000, 1}, {1000, 1}}));
  remove_client(files, 1);
  EXPECT_EQ(index_record(ClientOrder::Number, 1),
            "       0       0       0       0       0       0       0" + spaces(200));
  EXPECT_EQ(index_record(ClientOrder::Name, 1), "       0" + spaces(248));
  EXPECT_EQ(find_by_number(files, 1000, 0).found, false);
  EXPECT_EQ(find_by_name(files, "M").record, 0);

  remove_client(files, 1);  // already deleted: nothing changes
  EXPECT_EQ(index_record(ClientOrder::Number, 1),
            "       0       0       0       0       0       0       0" + spaces(200));

  EXPECT_EQ(add(300, "BROWN"), 1);
  EXPECT_EQ(index_record(ClientOrder::Number, 1),
            "       1       1       0       0       0       0       0" + spaces(200));
  EXPECT_EQ(client(1).client_no, 300);
  EXPECT_EQ(client(2).tk_primary, "000");  // the record past client_count is left as it was
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientChainsTest, NamePrefixFindsTheFirstMatchInNameOrder) {
  // Head and tail in the index only; equal names follow each other by number.
  add(100, "ADAMS"), add(900, "YOUNG"), add(500, "SMITHSON"), add(300, "SMITH"), add(200, "SMITH"),
      add(400, "SMITHERS"), add(600, "TAYLOR");
  ASSERT_EQ(entry_count(ClientOrder::Name), 2);
  struct Case {
    const char* prefix;
    long long record;
  };
  const Case cases[] = {
      {"SMI", 5},      {"SMITH", 5}, {"SMITHE", 6}, {"SMITHS", 3}, {"SMITHZ", 0}, {"A", 1},
      {"ADAMS   ", 1}, {"AA", 0},    {"T", 7},      {"Y", 2},      {"YOUNGER", 0}, {"ZZ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_by_name(files, c.prefix).record, c.record) << c.prefix;
  }
  rebuild_client_indexes(files);
  for (const Case& c : cases) {
    EXPECT_EQ(find_by_name(files, c.prefix).record, c.record) << c.prefix << " with a full index";
  }
}

TEST_F(ClientChainsTest, NamesSortByUnsignedBytesSoCodePageLettersComeAfterZ) {
  // 0x8E and 0x99 are the code page's upper-case A and O with diaeresis.
  add(100, "\x8E" "RGER"), add(200, "ZIMMER"), add(300, "\x99" "STER"), add(400, "ADAMS");
  EXPECT_EQ(chain(ClientOrder::Name), (std::vector<long long>{4, 2, 1, 3}));
  EXPECT_EQ(name_entries(), (std::vector<std::pair<std::string, double>>{{"ADAMS   ", 4}, {"\x99" "STER   ", 3}}));
  EXPECT_EQ(find_by_name(files, "\x8E").record, 1);
  EXPECT_EQ(find_by_name(files, "Z").record, 2);
  EXPECT_EQ(find_by_name(files, "\x99" "S").record, 3);
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientChainsTest, NumberSearchReportsPredecessorAndOtherMattersOfTheClient) {
  // Three matter digits: clients 12 (matters 1, 2), 14 (matter 1), 20 (matter 5); the chain
  // is r1 12001, r3 12002, r2 14001, r4 20005.
  add(12001, "A"), add(14001, "B"), add(12002, "C"), add(20005, "D");
  // `record` is the client last read: the one the walk stopped at, or the neighbour the
  // check for another matter stepped to, so that another matter found is at hand.
  struct Case {
    double target;
    bool found;
    long long record;
    long long predecessor;
    bool same_client;
  };
  const Case cases[] = {
      {12002, true, 3, 1, true},   {12003, false, 3, 3, true}, {11999, false, 1, 0, false},
      {13000, false, 2, 3, false}, {14000, false, 2, 3, true}, {14002, false, 2, 2, true},
      {20004, false, 4, 2, true},  {99999, false, 4, 4, false},
  };
  for (bool full : {false, true}) {
    if (full) rebuild_client_indexes(files);
    for (const Case& c : cases) {
      NumberSearch s = find_by_number(files, c.target, 3);
      EXPECT_EQ(s.found, c.found) << c.target;
      EXPECT_EQ(s.record, c.record) << c.target;
      EXPECT_EQ(s.predecessor, c.predecessor) << c.target;
      EXPECT_EQ(s.same_client, c.same_client) << c.target;
    }
  }
}

TEST_F(ClientChainsTest, AWalkThatPassesTheTargetTurnsBackToTheClientBelowIt) {
  // r1 10, r2 20, r3 30, r4 40; the number index holds the head and the tail twice, so a
  // search between 20 and 40 lands on the head and walks forward.
  add(10, "A"), add(20, "B"), add(30, "C"), add(40, "D");
  write_index_entry(files.number_index, 3, IndexEntry{number_key(40), 4});
  write_entry_count(files.number_index, ClientOrder::Number, 3);
  struct Case {
    double target;
    int matter_digits;
    bool found;
    long long record;
    long long predecessor;
    bool same_client;
  };
  const Case cases[] = {
      {15, 1, false, 1, 1, true},  {35, 1, false, 3, 3, true}, {20, 1, true, 2, 1, true},
      {41, 1, false, 4, 4, true},  {5, 1, false, 1, 0, false},
      // Forward over every client, one back, and one step on to look for another matter.
      {35, 0, false, 4, 3, false},
  };
  for (const Case& c : cases) {
    NumberSearch s = find_by_number(files, c.target, c.matter_digits);
    EXPECT_EQ(s.found, c.found) << c.target;
    EXPECT_EQ(s.record, c.record) << c.target;
    EXPECT_EQ(s.predecessor, c.predecessor) << c.target;
    EXPECT_EQ(s.same_client, c.same_client) << c.target;
  }
}

TEST_F(ClientChainsTest, EntriesPastTheCountReadAsTheSentinel) {
  add(500, "BAKER"), add(1000, "MILLER");
  // Slot 3 holds a stale entry beyond entry_count: it must never be taken.
  write_index_entry(files.number_index, 3, IndexEntry{number_key(3000), 1});
  write_index_entry(files.name_index, 3, IndexEntry{name_key("ZED"), 1});
  IndexEntry e{"", 42};
  read_index_entry(files.number_index, ClientOrder::Number, 2, 3, e);
  EXPECT_EQ(key_number(e.key), 1e12);
  EXPECT_EQ(e.record, 42);
  read_index_entry(files.name_index, ClientOrder::Name, 2, 3, e);
  EXPECT_EQ(e.key, "~~~~~~~~");
  EXPECT_EQ(e.record, 42);

  NumberSearch past = find_by_number(files, 3000, 0);
  EXPECT_FALSE(past.found);
  EXPECT_EQ(past.predecessor, 2);
  EXPECT_EQ(find_by_name(files, "ZED").record, 0);
  EXPECT_EQ(find_by_name(files, "ZED").predecessor, 2);
}

TEST_F(ClientChainsTest, EmptyFilesFindNothing) {
  NumberSearch s = find_by_number(files, 1000, 0);
  EXPECT_FALSE(s.found);
  EXPECT_EQ(s.predecessor, 0);
  EXPECT_FALSE(s.same_client);
  EXPECT_EQ(find_by_name(files, "A").record, 0);
  EXPECT_EQ(step(files, 0, StepDirection::Next), 0);
  EXPECT_TRUE(check_client_files(files).empty());
  // A record number that is no client record in use is refused, not read.
  EXPECT_THROW(remove_client(files, 1), IoError);
  EXPECT_THROW(step(files, 1, StepDirection::Next), IoError);
}

TEST_F(ClientChainsTest, StepBrowsesEitherOrderBothWays) {
  add(1000, "MILLER"), add(500, "PARKER"), add(750, "NOLAN");
  EXPECT_EQ(step(files, 0, StepDirection::Next), 2);
  EXPECT_EQ(step(files, 2, StepDirection::Next), 3);
  EXPECT_EQ(step(files, 1, StepDirection::Next), 0);
  EXPECT_EQ(step(files, 1, StepDirection::Previous), 3);
  EXPECT_EQ(step(files, 2, StepDirection::Previous), 0);
  EXPECT_EQ(step(files, 0, StepDirection::Next, ClientOrder::Name), 1);
  EXPECT_EQ(step(files, 1, StepDirection::Next, ClientOrder::Name), 3);
  EXPECT_EQ(step(files, 2, StepDirection::Next, ClientOrder::Name), 0);
}

TEST_F(ClientChainsTest, AddingANumberAlreadyOnFileWritesNothing) {
  add(1000, "MILLER"), add(500, "PARKER");
  std::string number_header = index_record(ClientOrder::Number, 1);
  long long length = files.master.length();
  EXPECT_EQ(add(1000, "OTHER"), 0);
  EXPECT_TRUE(number_predecessor_walk(files, 500).duplicate);
  EXPECT_EQ(index_record(ClientOrder::Number, 1), number_header);
  EXPECT_EQ(files.master.length(), length);
}

TEST_F(ClientChainsTest, AStaleStartingPointFallsBackToTheHead) {
  add(100, "A"), add(200, "B"), add(300, "C"), add(400, "D");
  remove_client(files, 2);  // found as the predecessor of 250 before another station deleted it
  PredecessorWalk walk = number_predecessor_walk(files, 250, 2);
  EXPECT_EQ(walk.predecessor, 1);
  EXPECT_FALSE(walk.duplicate);
  EXPECT_EQ(number_predecessor_walk(files, 350, 4).predecessor, 3);  // a start above the number
  EXPECT_EQ(number_predecessor_walk(files, 350, 99).predecessor, 3);  // past the client records
  Client c = make_client(250, "BB");
  EXPECT_EQ(add_client(files, c, 2), 5);
  EXPECT_EQ(chain(ClientOrder::Number), (std::vector<long long>{1, 5, 3, 4}));
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientChainsTest, ChangedSearchNameMovesTheClientInTheNameChain) {
  add(100, "BAKER"), add(200, "MILLER"), add(300, "PARKER");
  // The head's new name puts it last: entry 1 falls to the next client, the new tail takes the last.
  change_search_name(files, 1, "ZIMMER");
  EXPECT_EQ(chain(ClientOrder::Name), (std::vector<long long>{2, 3, 1}));
  EXPECT_EQ(name_entries(), (std::vector<std::pair<std::string, double>>{{"MILLER  ", 2}, {"ZIMMER  ", 1}}));
  EXPECT_EQ(client(1).search_name, "ZIMMER  ");
  EXPECT_EQ(chain(ClientOrder::Number), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(find_by_name(files, "ZIM").record, 1);
  EXPECT_EQ(find_by_name(files, "BAK").record, 0);
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientChainsTest, ChangedSearchNameWithOneOrTwoClients) {
  add(100, "BAKER");
  change_search_name(files, 1, "ADAMS");
  EXPECT_EQ(name_entries(), (std::vector<std::pair<std::string, double>>{{"ADAMS   ", 1}}));
  EXPECT_EQ(index_record(ClientOrder::Name, 1), "       1" + spaces(248));

  // Record 1 is the client that moves, so record 2 is the other client.
  add(200, "MILLER");
  change_search_name(files, 1, "ZIMMER");
  EXPECT_EQ(chain(ClientOrder::Name), (std::vector<long long>{2, 1}));
  EXPECT_EQ(name_entries(), (std::vector<std::pair<std::string, double>>{{"MILLER  ", 2}, {"ZIMMER  ", 1}}));
  EXPECT_TRUE(check_client_files(files).empty());

  // The one live client of several records keeps its place; all its entries take the name.
  add(300, "PARKER");
  remove_client(files, 1), remove_client(files, 2);
  change_search_name(files, 3, "QUINN");
  EXPECT_EQ(name_entries(), (std::vector<std::pair<std::string, double>>{{"QUINN   ", 3}, {"QUINN   ", 3}}));
  EXPECT_EQ(links(3), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(find_by_name(files, "Q").record, 3);
  EXPECT_TRUE(check_client_files(files).empty());
}

TEST_F(ClientChainsTest, ALoopInTheChainStopsTheSearchWithAnError) {
  add(100, "A"), add(200, "B"), add(300, "C");
  Client tail = client(3);
  tail.number_next = 2;  // 300 -> 200 -> 300 ...
  write_client(files.master, 3, tail);
  Client middle = client(2);
  middle.client_no = 150;
  write_client(files.master, 2, middle);
  try {
    find_by_number(files, 350, 0);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
  }
}

TEST_F(ClientChainsTest, ADeletedClientStillOnAChainOrInAnIndexStopsWithAnErrorAndWritesNothing) {
  // r1 100 A, r2 200 B, r3 300 C: r3 is in both indexes, r2 is only linked. One of them is
  // marked deleted by hand and kept on the chains, as a damaged directory may have it.
  struct Case {
    long long deleted;
    double number;
    const char* prefix;
    double new_number;
    const char* new_name;
  };
  const Case cases[] = {{3, 300, "C", 400, "D"}, {2, 200, "B", 250, "BB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    test::TempDir fresh;
    files = ClientFiles::open(fresh.prefix());
    add(100, "A"), add(200, "B"), add(300, "C");
    Client gone = client(c.deleted);
    gone.tk_primary = "000";
    write_client(files.master, c.deleted, gone);
    auto bytes = [](const RecordFile& file) { return text_of(file.read_all()); };
    const std::string master = bytes(files.master), numbers = bytes(files.number_index),
                      names = bytes(files.name_index);

    auto expect_broken = [](const std::function<void()>& action, const char* what) {
      try {
        action();
        ADD_FAILURE() << what << ": no error";
      } catch (const IoError& e) {
        EXPECT_EQ(e.code, kErrBrokenChain) << what;
      }
    };
    expect_broken([&] { find_by_number(files, c.number, 0); }, "search by number");
    expect_broken([&] { find_by_name(files, c.prefix); }, "search by name");
    expect_broken([&] { add(c.new_number, c.new_name); }, "add");
    EXPECT_TRUE(bytes(files.master) == master) << "k7client.dta changed";
    EXPECT_TRUE(bytes(files.number_index) == numbers) << "k7client.key changed";
    EXPECT_TRUE(bytes(files.name_index) == names) << "k7name.key changed";
  }
}

TEST_F(ClientChainsTest, LinksThatDisagreeStopAnAddOrADeleteBeforeAnythingIsWritten) {
  // r1 100 A, r2 200 B, r3 300 C, r4 400 D, in this order on both chains.
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::function<void()> action;
  };
  auto change = [&](long long record, const std::function<void(Client&)>& edit) {
    Client c = client(record);
    edit(c);
    write_client(files.master, record, c);
  };
  const Case cases[] = {
      {"entry 1 is not the head", [&] { write_index_entry(files.number_index, 1, IndexEntry{number_key(200), 2}); },
       [&] { add(50, "Z"); }},
      {"the number chain's back link skips a client", [&] { change(3, [](Client& c) { c.number_prev = 1; }); },
       [&] { add(250, "E"); }},
      {"the number chain's back link skips a client", [&] { change(3, [](Client& c) { c.number_prev = 1; }); },
       [&] { remove_client(files, 2); }},
      // Only the name chain is damaged: the number chain must not be unlinked or linked first.
      {"the name chain's next link skips a client", [&] { change(2, [](Client& c) { c.name_next = 4; }); },
       [&] { remove_client(files, 3); }},
      {"the name chain's next link skips a client", [&] { change(2, [](Client& c) { c.name_next = 4; }); },
       [&] { add(350, "CC"); }},
      // Without links it looks like the only client, whose deletion would empty both indexes.
      {"a client among others has no number links",
       [&] { change(2, [](Client& c) { c.number_next = c.number_prev = 0; }); }, [&] { remove_client(files, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir fresh;
    files = ClientFiles::open(fresh.prefix());
    add(100, "A"), add(200, "B"), add(300, "C"), add(400, "D");
    c.damage();
    auto bytes = [](const RecordFile& file) { return text_of(file.read_all()); };
    const std::string master = bytes(files.master), numbers = bytes(files.number_index),
                      names = bytes(files.name_index);
    try {
      c.action();
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, kErrBrokenChain);
    }
    EXPECT_TRUE(bytes(files.master) == master) << "k7client.dta changed";
    EXPECT_TRUE(bytes(files.number_index) == numbers) << "k7client.key changed";
    EXPECT_TRUE(bytes(files.name_index) == names) << "k7name.key changed";
  }
}

}  // namespace
}  // namespace bw
