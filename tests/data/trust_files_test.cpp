// Finding a client's trust accounts through the index sample and the account chain, and
// walking an account's transactions.
#include "data/trust_files.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/io_error.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Accounts in chain order, stored in the master file at the record numbers given.
struct Account {
  double number;
  long long record;
};

class TrustFiles : public ::testing::Test {
 protected:
  // Each account is first written with next 0, then rewritten once its follower's record is known,
  // so the last one keeps 0. For 111 at record 4 and 121 at record 2, record 4 ends up with next
  // 2.
  void write_masters(std::initializer_list<Account> chain) {
    const Account* prev = nullptr;
    for (const auto& a : chain) {
      put_master(a, 0);
      if (prev) put_master(*prev, static_cast<double>(a.record));
      prev = &a;
    }
  }
  void put_master(const Account& a, double next) {
    // The 0x5A fill leaves fields not set below non-zero, so the end of a chain has to be written
    // as an explicit 0.
    Record r(TrustMaster::kLength, 0x5A);
    TrustMaster m = decode<TrustMaster>(r);
    m.trust_account = a.number;
    m.trust_next = next;
    m.trust_first_tr = 0;
    master.write(a.record, encode(m));
  }
  // The index holds these accounts (a sorted sample of the chain).
  void write_index(std::initializer_list<Account> entries) {
    Record header(256, ' ');
    header.put_counter(0, static_cast<long long>(entries.size()));
    index.write(1, header);
    long long n = 0;
    for (const auto& a : entries) {
      ++n;
      // Record 1 is the header and each later record holds 16 entries of 16 bytes: entries 1 to 16
      // go to record 2, entry 17 to record 3 at offset 0.
      long long rec = 1 + (n + 15) / 16;
      // A record already in the file is read back first, since writing a blank one would wipe the
      // entries put there before.
      Record r = index.length() >= rec * 256 ? index.read(rec) : Record(256, ' ');
      int off = static_cast<int>(16 * ((n - 1) % 16));
      r.put_double(off, a.number);
      r.put_double(off + 8, static_cast<double>(a.record));
      index.write(rec, r);
    }
  }

  // Must stay declared before the two files, whose initializers call dir.file(); members are built
  // in declaration order and destroyed in reverse.
  test::TempDir dir;
  RecordFile master{dir.file("m9mstr.dta"), TrustMaster::kLength};
  RecordFile index{dir.file("m9mstr.key"), 256};
};

// The slot is the account number's last digit and the value its master record; digits not listed
// stay 0, meaning no account.
TrustAccounts accounts_at(std::initializer_list<std::pair<int, long long>> found) {
  TrustAccounts expected{};
  for (auto [digit, record] : found) expected[static_cast<std::size_t>(digit)] = record;
  return expected;
}

TEST_F(TrustFiles, AccountsFoundWhetherOrNotTheIndexHoldsThem) {
  const Account a111{111, 4}, a121{121, 2}, a123{123, 5}, a132{132, 1}, a141{141, 3};
  write_masters({a111, a121, a123, a132, a141});
  // Only head and tail, then every account: the same answers either way.
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full index" : "head and tail");
    if (full)
      write_index({a111, a121, a123, a132, a141});
    else
      write_index({a111, a141});
    // With only 111 and 141 indexed, 121 and 123 can be reached only by following trust_next from
    // 111's record.
    EXPECT_EQ(find_trust_accounts(index, master, 12), accounts_at({{1, 2}, {3, 5}}));
    EXPECT_EQ(find_trust_accounts(index, master, 11), accounts_at({{1, 4}}));
    EXPECT_EQ(find_trust_accounts(index, master, 14), accounts_at({{1, 3}}));
    EXPECT_EQ(find_trust_accounts(index, master, 13), accounts_at({{2, 1}}));
    // Client 10 sorts before the first account and client 15 after the last, so both ends of the
    // search are tried.
    EXPECT_EQ(find_trust_accounts(index, master, 10), accounts_at({}));
    EXPECT_EQ(find_trust_accounts(index, master, 15), accounts_at({}));
  }
}

TEST_F(TrustFiles, RepeatedIndexEntriesAndMoreThanOneIndexRecord) {
  // 20 accounts of clients 1-20 (one each, digit 2); the index repeats client 12's entry
  // so the search has a run of equal keys to step back over, and spans two records.
  std::vector<Account> chain;
  // Record numbers fall as account numbers rise: client 12 has account 122 at record 9.
  for (int c = 1; c <= 20; ++c) chain.push_back({c * 10.0 + 2, 21 - c});
  for (std::size_t i = 0; i < chain.size(); ++i)
    put_master(chain[i], i + 1 < chain.size() ? static_cast<double>(chain[i + 1].record) : 0);
  // 18 entries, so the last two spill into index record 3 and the run of 122 crosses the boundary.
  // Client 16 is not listed and is reached by links from 122, through records 9, 8, 7, 6 to 5.
  write_index({chain[0], chain[5], chain[11], chain[11], chain[11], chain[11], chain[11], chain[11], chain[11],
               chain[11], chain[11], chain[11], chain[11], chain[11], chain[11], chain[11], chain[11], chain[19]});
  EXPECT_EQ(find_trust_accounts(index, master, 12), accounts_at({{2, 9}}));
  EXPECT_EQ(find_trust_accounts(index, master, 20), accounts_at({{2, 1}}));
  EXPECT_EQ(find_trust_accounts(index, master, 1), accounts_at({{2, 20}}));
  EXPECT_EQ(find_trust_accounts(index, master, 16), accounts_at({{2, 5}}));
}

TEST_F(TrustFiles, AnIndexWithNoEntriesMeansNoAccounts) {
  // The master does hold an account of client 12, yet the expected answer is none: the lookup
  // enters the chain only through the index.
  write_masters({{121, 1}});
  write_index({});
  EXPECT_EQ(find_trust_accounts(index, master, 12), accounts_at({}));
  // This file has no header record at all, unlike the index above, whose header counts zero
  // entries.
  RecordFile empty(dir.file("empty.key"), 256);
  EXPECT_EQ(find_trust_accounts(empty, master, 12), accounts_at({}));
}

TEST_F(TrustFiles, ALoopInTheAccountChainIsABrokenChain) {
  // Record 2 does hold client 12's account, but its link leads back to record 1; the lookup must
  // throw, not return what it found so far.
  put_master({111, 1}, 2);
  put_master({121, 2}, 1);
  write_index({{111, 1}});
  EXPECT_THROW(find_trust_accounts(index, master, 12), IoError);
}

TEST_F(TrustFiles, TransactionsFollowTheAccountsChain) {
  RecordFile tr(dir.file("m9chkdep.dta"), TrustTransaction::kLength);
  auto put_tr = [&](long long rec, const char* type, double amount, double next) {
    TrustTransaction t = decode<TrustTransaction>(Record(TrustTransaction::kLength));
    t.trust_tr_type = type;
    t.trust_tr_amount = amount;
    t.trust_tr_next = next;
    tr.write(rec, encode(t));
  };
  put_tr(1, "C", 2500, 0);
  put_tr(2, "D", 10000, 3);
  put_tr(3, "V", 700, 1);
  TrustMaster m = decode<TrustMaster>(Record(TrustMaster::kLength, 0));
  m.trust_first_tr = 2;
  // Captures m by reference, so the later change of trust_first_tr to 0 takes effect on the next
  // call.
  auto walk = [&] {
    std::vector<std::pair<long long, TrustTransaction>> seen;
    walk_trust_transactions(tr, m, [&](long long rec, const TrustTransaction& t) { seen.emplace_back(rec, t); });
    return seen;
  };
  const auto seen = walk();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second.trust_tr_type, "D");
  EXPECT_EQ(seen[1].second.trust_tr_amount, 700);
  EXPECT_EQ(seen[2].first, 1);
  m.trust_first_tr = 0;
  EXPECT_TRUE(walk().empty());
}

}  // namespace
}  // namespace bw
