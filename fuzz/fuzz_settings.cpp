// The settings reader on any file, as menu.toml and as a hand-over block: settings or a
// refusal naming file, key and reason; settings taken are written back so that they read
// the same again.
#include <cstdlib>
#include <fstream>

#include "fuzz_support.h"
#include "shared/menu_common.h"

using bw::fuzz::read_file;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = bw::fuzz::scratch_folder() + "/menu.toml";
  const std::string saved = bw::fuzz::scratch_folder() + "/saved.toml";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bw::fuzz::as_text(data, size);
  for (auto load : {bw::MenuCommon::load_settings, bw::MenuCommon::load_block}) {
    try {
      load(path).save(saved);
    } catch (const bw::SettingsError&) {
      continue;
    }
    const std::string written = read_file(saved);
    bw::MenuCommon::load_settings(saved).save(saved);
    if (read_file(saved) != written) std::abort();
  }
  return 0;
}
