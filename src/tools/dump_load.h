// bwdata dump and load: a file family's records as JSON lines, and back.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "tools/families.h"

namespace bw {

// One JSON object per record. Returns false when the file ends in a partial record, which
// is reported on `err` and not dumped.
bool dump_file(const Family& family, const std::string& path, std::ostream& out, std::ostream& err);

// Reads every line first and writes only when all of them are sound, so a refused line
// leaves the file as it was. Throws LoadError("line N: ...").
void load_file(const Family& family, const std::string& path, std::istream& in);

}  // namespace bw
