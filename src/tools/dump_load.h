// bwdata dump and load: a file family's records as JSON lines, and back.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "tools/families.h"

namespace bw {

// One JSON object per record. Returns false when the file ends in a partial record, which
// is reported on `err` and not dumped.
bool dump_file(const Family& family, const std::string& path, std::ostream& out, std::ostream& err);

// What the lines of a load give: the records by number (record 1 kept right: its count
// raised to cover the records given when the lines leave it out), or the bytes of a file
// that is one record.
struct LoadPlan {
  std::map<long long, Record> records;
  long long highest = 0;              // the entries the header count must cover
  bool header_without_count = false;  // record 1 given, its count left to the load
  std::optional<std::string> whole_file;
};

// Reads and checks every line and writes nothing; throws LoadError("line N: ...").
LoadPlan read_load_lines(const Family& family, std::istream& in);

// Reads every line first and writes only when all of them are sound, so a refused line
// leaves the file as it was; a write that fails part way puts the file back (or removes
// the file it created). Throws LoadError("line N: ...").
void load_file(const Family& family, const std::string& path, std::istream& in);

}  // namespace bw
