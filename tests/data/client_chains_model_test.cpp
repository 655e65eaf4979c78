// A long random run of adds, deletes and name changes against an in-memory model of the clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "data/client_index_maintenance.h"
#include "client_files_fixture.h"

namespace bw {
namespace {

// The last decimal digit is the matter: 123 is matter 3 of client 12.
constexpr int kMatterDigits = 1;

struct ModelClient {
  double number;
  std::string name;  // 8 characters, padded
};

// Applies each add, delete and rename to the real files and to a plain map, then compares the two.
// The map holds no links or index entries, so expected orders, neighbours and search results are
// worked out afresh from the numbers and names.
class ClientChainsModelTest : public test::ClientFilesTest {
 protected:
  // The fixed seed makes a run repeatable, but another standard library may turn it into different
  // picks, since uniform_int_distribution's algorithm is not prescribed.
  std::mt19937 rng{20260101};
  std::map<long long, ModelClient> live;  // by record number
  // The highest record handed out since the files were last empty, not the number of live clients:
  // after three adds and one delete it is still 3, and the next add gets record 4.
  long long client_count = 0;

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  // Client parts 1 to 15 with matters 0 to 3, so that numbers are taken again and clients
  // have several matters.
  double random_number() { return (1 + pick(15)) * 10 + pick(4); }
  // Short names over three letters: many equal names and shared prefixes.
  std::string random_name() {
    std::string name;
    for (int i = 0, n = 1 + pick(4); i < n; ++i) name.push_back("ABC"[pick(3)]);
    return name_key(name);
  }
  // Needs at least one live client, since pick(0) has no valid range; the main loop adds whenever
  // the map is empty.
  long long random_live() {
    auto it = live.begin();
    std::advance(it, pick(static_cast<int>(live.size())));
    return it->first;
  }

  std::vector<long long> model_order(ClientOrder order) const {
    std::vector<long long> records;
    for (const auto& [r, c] : live) records.push_back(r);
    std::sort(records.begin(), records.end(), [&](long long a, long long b) {
      const ModelClient &x = live.at(a), &y = live.at(b);
      // Live numbers are unique and decide alone. Equal names fall back to the number, so there is
      // just one correct order to compare with.
      return order == ClientOrder::Number ? x.number < y.number
                                          : std::tie(x.name, x.number) < std::tie(y.name, y.number);
    });
    return records;
  }

  void add_one() {
    double number = random_number();
    bool taken = std::any_of(live.begin(), live.end(), [&](const auto& kv) { return kv.second.number == number; });
    Client c = make_client(number, random_name());
    // As the client program does: the walk starts from the predecessor the prompt's search found.
    long long start = pick(2) ? find_by_number(files, number, kMatterDigits).predecessor : 0;
    long long record = add_client(files, c, start);
    if (taken) {
      // A taken number must be refused with 0. The model stays as it was, and verify then shows
      // whether the files did too.
      ASSERT_EQ(record, 0) << number;
      return;
    }
    ASSERT_EQ(record, client_count + 1) << number;
    client_count = record;
    live[record] = {number, name_key(c.search_name)};
  }

  void delete_one() {
    long long record = random_live();
    remove_client(files, record);
    live.erase(record);
    // Records of deleted clients are not taken again until the last client goes; then numbering
    // restarts at record 1.
    if (live.empty()) client_count = 0;
  }

  void rename_one() {
    long long record = random_live();
    std::string name = random_name();
    change_search_name(files, record, name);
    // The record number and client number stay. The new name may equal the old one, so a rename
    // that moves nothing can occur too.
    live[record].name = name;
  }

  void expect_chain(ClientOrder order) {
    std::vector<long long> expected = model_order(order);
    EXPECT_EQ(chain(order), expected);
    std::vector<long long> backward;
    long long r = expected.empty() ? 0 : expected.back();
    // Follows the back links from the model's tail until 0, inserting at the front so the result
    // reads in forward order.
    for (; r != 0; r = step(files, r, StepDirection::Previous, order)) backward.insert(backward.begin(), r);
    EXPECT_EQ(backward, expected);
  }

  void expect_index(ClientOrder order) {
    std::vector<IndexEntry> entries = this->entries(order);
    std::vector<long long> expected = model_order(order);
    // Fatal, because front() and back() below need both lists to have elements.
    ASSERT_EQ(entries.empty(), expected.empty());
    if (entries.empty()) return;
    EXPECT_EQ(entries.front().record, expected.front());
    EXPECT_EQ(entries.back().record, expected.back());
    for (std::size_t p = 0; p < entries.size(); ++p) {
      auto it = live.find(static_cast<long long>(entries[p].record));
      ASSERT_NE(it, live.end()) << "entry " << p + 1 << " names a deleted client";
      Client c = make_client(it->second.number, it->second.name);
      EXPECT_EQ(entries[p].key, index_key(order, c)) << "entry " << p + 1;
      if (p > 0) {
        // Equal neighbours are allowed: a deleted client's entries pass to a neighbour, which may
        // then hold several.
        EXPECT_LE(compare_key(order, entries[p - 1].key, entries[p].key), 0) << "entry " << p + 1;
      }
    }
  }

  void expect_number_searches() {
    // Clients get parts 1 to 15, so parts 0 and 16 search before the head and past the tail.
    for (int part = 0; part <= 16; ++part) {
      for (int matter = 0; matter < 4; ++matter) {
        double target = part * 10 + matter;
        NumberSearch s = find_by_number(files, target, kMatterDigits);
        long long match = 0, predecessor = 0;
        // Lower than any client number, so the first client below the target is always accepted;
        // with none, predecessor stays 0.
        double best = -1;
        bool same = false;
        for (const auto& [r, c] : live) {
          if (c.number == target) match = r;
          if (c.number < target && c.number > best) best = c.number, predecessor = r;
          // The target itself counts too, so a live target always expects same_client. With only
          // 121 and 143 live, target 141 has no match, predecessor 121, and same is true through
          // 143.
          same = same || client_part(c.number, kMatterDigits) == part;
        }
        EXPECT_EQ(s.found, match != 0) << target;
        if (match != 0) {
          EXPECT_EQ(s.record, match) << target;
        }
        if (s.same_client) {  // the other matter is the client the search ends on
          auto other = live.find(s.record);
          ASSERT_NE(other, live.end()) << target;
          EXPECT_EQ(client_part(other->second.number, kMatterDigits), part) << target;
        }
        EXPECT_EQ(s.predecessor, predecessor) << target;
        EXPECT_EQ(s.same_client, same) << target;
      }
    }
  }

  void expect_name_searches() {
    std::set<std::string> prefixes;
    for (const auto& [r, c] : live) {
      // Names are padded to eight, so longer prefixes can end in spaces and must still match.
      for (std::size_t n = 1; n <= 8; ++n) prefixes.insert(c.name.substr(0, n));
      prefixes.insert(c.name.substr(0, 1 + pick(3)) + "D");  // matches nobody
    }
    prefixes.insert("");
    std::vector<long long> order = model_order(ClientOrder::Name);
    for (const std::string& prefix : prefixes) {
      long long first = 0, below = 0;
      for (long long r : order) {
        std::string head = live[r].name.substr(0, prefix.size());
        // Names come in sorted order, so below ends as the last client under the prefix. With AB,
        // ABC and B live, prefix ABD leaves first at 0 and below at the record of ABC.
        if (head < prefix) below = r;
        if (head == prefix) {
          first = r;
          break;
        }
      }
      if (prefix.empty()) continue;
      NameSearch s = find_by_name(files, prefix);
      EXPECT_EQ(s.record, first) << '"' << prefix << '"';
      EXPECT_EQ(s.predecessor, below) << '"' << prefix << '"';
    }
  }

  void verify(int step_number) {
    SCOPED_TRACE("after step " + std::to_string(step_number));
    std::vector<std::string> problems = check_client_files(files);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(read_index_header(files.number_index, ClientOrder::Number).client_count, client_count);
    expect_chain(ClientOrder::Number);
    expect_chain(ClientOrder::Name);
    expect_index(ClientOrder::Number);
    expect_index(ClientOrder::Name);
    expect_number_searches();
    expect_name_searches();
  }
};

TEST_F(ClientChainsModelTest, RandomAddsDeletesAndNameChangesKeepChainsAndIndexesTrue) {
  int rebuilds = 0, resets = 0;
  for (int i = 1; i <= 400; ++i) {
    // Mostly growing, with a stretch that empties the files now and then.
    bool draining = i % 150 >= 120;
    int roll = pick(10);
    // Outside draining, rolls 0 to 4 add, 5 to 7 delete, 8 and 9 rename. Steps 120 to 149 and 270
    // to 299 delete, except that an empty map forces an add.
    if (live.empty() || (!draining && roll < 5))
      add_one();
    else if (draining || roll < 8) {
      delete_one();
      resets += live.empty() ? 1 : 0;
    } else
      rename_one();
    // A failed ASSERT returns only from its helper, so the loop has to stop by itself.
    if (HasFatalFailure()) return;
    if (i % 40 == 25) {  // a full index for a while, which later changes wear into a sparse one
      rebuild_client_indexes(files);
      EXPECT_EQ(entries(ClientOrder::Number).size(), live.size());
      ++rebuilds;
    }
    verify(i);
    if (HasFailure()) return;
  }
  // Makes sure the random mix did empty the files, so that restarting at record 1 was exercised.
  EXPECT_GE(resets, 2);
  // Steps 25, 65 and so on up to 385.
  EXPECT_EQ(rebuilds, 10);
}

}  // namespace
}  // namespace bw
