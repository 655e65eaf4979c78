// Writing a fixture file of a test's data directory from JSON lines, as `bwdata load` does.
#pragma once

#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "tools/dump_load.h"

namespace bw::test {

inline void load(const TempDir& dir, const std::string& family, const std::string& lines) {
  const Family& f = *find_family(family);
  std::istringstream in(lines);
  load_file(f, dir.file(f.file), in);
}

}  // namespace bw::test
