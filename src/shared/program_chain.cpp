// Finding the package's programs beside the running one and starting them with execv.
#include "shared/program_chain.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "data/record_file.h"

namespace bw {

std::string program_directory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();  // unknown: no program is found
}

std::string program_path(const std::string& name) { return program_directory() + "/" + name; }

bool program_installed(const std::string& name) {
  // A name is a plain file name: no folder part may lead elsewhere.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
  if (program_directory().empty()) return false;
  const std::string path = program_path(name);
  return std::filesystem::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
}

int replace_with_program(const std::string& name, const std::vector<std::string>& arguments) {
  if (!program_installed(name)) return ENOENT;
  const std::string path = program_path(name);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  write_all_gathered();  // what waits for the files would be lost with this process
  ::execv(path.c_str(), argv.data());
  return errno;
}

}  // namespace bw
