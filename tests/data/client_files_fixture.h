// Client files in a temporary folder, with helpers to add clients and read index entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/client_chains.h"
#include "support/temp_dir.h"

namespace bw::test {

// "00 0A FF" as three bytes.
inline std::string hex_bytes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 3) out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

class ClientFilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  ClientFiles files = ClientFiles::open(dir.prefix());

  static Client make_client(double number, const std::string& search_name) {
    Client c = new_client_record(number, std::string(25, 'N'), "010126");
    c.name = search_name + "/CLIENT";
    c.search_name = search_name;
    return c;
  }
  long long add(double number, const std::string& search_name) {
    Client c = make_client(number, search_name);
    return add_client(files, c);
  }
  Client client(long long record) const { return read_client(files.master, record); }

  long long entry_count(ClientOrder order) const { return read_index_header(files.index(order), order).entry_count; }
  // Entries 1 to entry_count as (key, record): the key as a number or as the 8 stored characters.
  std::vector<std::pair<double, double>> number_entries() const {
    std::vector<std::pair<double, double>> out;
    for (const IndexEntry& e : entries(ClientOrder::Number)) out.emplace_back(key_number(e.key), e.record);
    return out;
  }
  std::vector<std::pair<std::string, double>> name_entries() const {
    std::vector<std::pair<std::string, double>> out;
    for (const IndexEntry& e : entries(ClientOrder::Name)) out.emplace_back(e.key, e.record);
    return out;
  }
  std::vector<IndexEntry> entries(ClientOrder order) const {
    long long n = entry_count(order);
    std::vector<IndexEntry> out(static_cast<std::size_t>(n));
    for (long long p = 1; p <= n; ++p) read_index_entry(files.index(order), order, n, p, out[static_cast<std::size_t>(p - 1)]);
    return out;
  }
  // The records along a chain from its head, following next links.
  std::vector<long long> chain(ClientOrder order) const {
    std::vector<long long> out;
    for (long long r = step(files, 0, StepDirection::Next, order); r != 0; r = step(files, r, StepDirection::Next, order))
      out.push_back(r);
    return out;
  }
};

}  // namespace bw::test
