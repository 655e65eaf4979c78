// The key-script parser on any text: keys, or a refusal with its line and column.
#include "fuzz_support.h"
#include "shared/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    bw::parse_key_script(bw::fuzz::as_text(data, size));
  } catch (const bw::KeyScriptError&) {
  }
  return 0;
}
