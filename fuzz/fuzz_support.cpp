// The fuzz targets' scratch folder and input splitting.
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bw::fuzz {

// The folder is made on the first call only, by the static's initializer, and each later call
// returns the same path.
const std::string& scratch_folder() {
  static const std::string folder = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "bwfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + base.string());
    // The exit handler captures nothing, so it needs a static to read. Being built before the
    // handler is registered, this string is destroyed only after the handler has run.
    static std::string made = pattern;
    std::atexit([] { std::filesystem::remove_all(made); });
    return pattern;
  }();
  return folder;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Named split_name(std::string_view input) {
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return {input, {}};
  // "ab\ncd" gives "ab" and "cd". Both are views into the input, which must outlive them.
  return {input.substr(0, end), input.substr(end + 1)};
}

}  // namespace bw::fuzz
