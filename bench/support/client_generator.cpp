// Generated client files: records written with their chain links in place, then the indexes.
#include "support/client_generator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>

#include "data/client_index_maintenance.h"

namespace bw::bench {

namespace {

// Draws clients with distinct numbers and random names, works out the number chain and the name
// chain in memory, and only then writes each record, so no record needs a second pass for its
// links. The indexes come last, either rebuilt from the files or given just the head and tail of
// each chain. Record numbers count from 1 while the vector of clients counts from 0, hence the r -
// 1 lookups; a link of 0 ends a chain.
Client client_record(const GeneratedClient& g) {
  Client c = new_client_record(g.number, std::string(25, 'N'), "010126");
  c.name = g.search_name;
  c.search_name = g.search_name;
  return c;
}

// Record numbers (from 1) in chain order.
std::vector<long long> chain_order(const std::vector<GeneratedClient>& clients, ClientOrder order) {
  std::vector<ChainPlace> places;
  for (const GeneratedClient& g : clients) {
    Client c;
    c.client_no = g.number;
    c.search_name = g.search_name;
    places.push_back(chain_place(order, c));
  }
  std::vector<long long> records(clients.size());
  std::iota(records.begin(), records.end(), 1);
  // Sorts record numbers by the place of their client, leaving the clients themselves in file
  // order.
  std::sort(records.begin(), records.end(), [&](long long a, long long b) { return places[a - 1] < places[b - 1]; });
  return records;
}

}  // namespace

std::vector<GeneratedClient> write_client_files(const std::string& data_prefix, int count, IndexFill fill,
                                                unsigned seed, NumberOrder numbers) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> letter('A', 'Z'), length(3, 8);
  std::uniform_real_distribution<double> number(1000, 999999999);
  std::set<double> taken;
  std::vector<GeneratedClient> clients;
  while (static_cast<int>(clients.size()) < count) {
    double n = std::floor(number(rng));
    // A number drawn twice is dropped before a name is drawn for it, so the loop runs until
    // `count` distinct numbers are found.
    if (!taken.insert(n).second) continue;
    std::string name;
    for (int i = 0, l = length(rng); i < l; ++i) name.push_back(static_cast<char>(letter(rng)));
    clients.push_back({n, name_key(name)});
  }
  // Has to come before the chains are worked out, since they refer to clients by their position
  // here.
  if (numbers == NumberOrder::Ascending)
    std::sort(clients.begin(), clients.end(),
              [](const GeneratedClient& a, const GeneratedClient& b) { return a.number < b.number; });

  // next[order][record], prev[order][record]
  std::vector<double> next[2], prev[2];
  std::vector<long long> ends[2];
  for (int o = 0; o < 2; ++o) {
    std::vector<long long> records = chain_order(clients, o == 0 ? ClientOrder::Number : ClientOrder::Name);
    next[o].assign(clients.size() + 1, 0);
    prev[o].assign(clients.size() + 1, 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
      // For the chain order 3, 1, 2: next[3] = 1, next[1] = 2, next[2] = 0, and prev[3] = 0.
      if (i > 0) prev[o][records[i]] = static_cast<double>(records[i - 1]);
      if (i + 1 < records.size()) next[o][records[i]] = static_cast<double>(records[i + 1]);
    }
    // Needs at least one client, as front and back of an empty vector are undefined.
    ends[o] = {records.front(), records.back()};
  }

  ClientFiles files = ClientFiles::open(data_prefix);
  for (long long r = 1; r <= count; ++r) {
    Client c = client_record(clients[r - 1]);
    c.number_next = next[0][r], c.number_prev = prev[0][r];
    c.name_next = next[1][r], c.name_prev = prev[1][r];
    write_client(files.master, r, c);
  }
  write_client_count(files.number_index, count);
  if (fill == IndexFill::Full) {
    // The rebuild is handed only the files, so the records and the count must be written by now.
    rebuild_client_indexes(files);
    return clients;
  }
  for (int o = 0; o < 2; ++o) {
    ClientOrder order = o == 0 ? ClientOrder::Number : ClientOrder::Name;
    for (int p = 1; p <= 2; ++p) {
      // Index entry 1 is the head of the chain and entry 2 its tail; a single client fills both.
      long long r = ends[o][p - 1];
      write_index_entry(files.index(order), p, IndexEntry{index_key(order, client_record(clients[r - 1])),
                                                          static_cast<double>(r)});
    }
    write_entry_count(files.index(order), order, 2);
  }
  return clients;
}

}  // namespace bw::bench
