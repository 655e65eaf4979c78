// Client files of any size for the benchmarks: both chains linked, the indexes sparse or full.
#pragma once

#include <string>
#include <vector>

#include "data/client_chains.h"

namespace bw::bench {

enum class IndexFill { HeadAndTail, Full };
// Random: the numbers fall in the file in no order. Ascending: the clients were taken on in
// number order, so the file holds them in the order of the number chain.
enum class NumberOrder { Random, Ascending };

// One generated client per record, record 1 first.
struct GeneratedClient {
  double number;
  std::string search_name;
};

// Writes `count` clients with distinct random numbers and random search names (some equal) into
// the client files at `data_prefix`, linked in both orders, with indexes as `fill` says.
std::vector<GeneratedClient> write_client_files(const std::string& data_prefix, int count, IndexFill fill,
                                                unsigned seed, NumberOrder numbers = NumberOrder::Random);

}  // namespace bw::bench
