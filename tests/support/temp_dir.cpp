// TempDir: mkdtemp under the system's temporary folder.
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace bw::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bwtest.XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bw::test
