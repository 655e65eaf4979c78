// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace bw::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder with a trailing separator, as the settings' directory prefixes are written.
  std::string prefix() const { return path_.string() + "/"; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Every file under `folder` (its path relative to the folder) with its bytes.
std::map<std::string, std::string> files_in(const std::filesystem::path& folder);

}  // namespace bw::test
