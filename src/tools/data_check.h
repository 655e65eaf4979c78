// bwdata check: what the programs rely on in a data directory, one line per problem.
#pragma once

#include <string>
#include <vector>

namespace bw {

// `data_dir` is the data directory (with or without a trailing separator). An empty list
// means the files are sound.
std::vector<std::string> check_data(const std::string& data_dir);

}  // namespace bw
