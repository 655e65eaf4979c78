// The bwdata load line parser on any text: a refusal names its line, nothing else escapes.
// Input: a family name, a line end, the lines.
#include <sstream>

#include "fuzz_support.h"
#include "tools/dump_load.h"
#include "tools/families.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [name, rest] = bw::fuzz::split_name(bw::fuzz::as_text(data, size));
  const bw::Family* family = bw::find_family(name);
  if (!family) return 0;
  std::istringstream in{std::string(rest)};
  try {
    bw::read_load_lines(*family, in);
  } catch (const bw::LoadError&) {
  }
  return 0;
}
