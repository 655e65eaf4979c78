// Station processes and the lock waits of the multi-station tests.
#include "support/station_process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <fmt/format.h>

namespace bw::test {

pid_t start_station(const std::filesystem::path& dir, const std::string& program, const std::string& name) {
  std::filesystem::remove(dir / (name + "screen.log"));
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(100);
    const std::string path = std::string(BW_BIN_DIR "/") + program;
    const std::string block = name + "block.toml", script = name + "keys.txt", log = name + "screen.log";
    if (!std::freopen((name + "stderr.txt").c_str(), "w", stderr)) ::_exit(102);
    const char* argv[] = {path.c_str(), "--block", block.c_str(), "--keys", script.c_str(),
                          "--screen-log", log.c_str(), "--no-chain", nullptr};
    ::execv(path.c_str(), const_cast<char* const*>(argv));
    ::_exit(101);
  }
  return pid;
}

int finish_station(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// `draft_questions`: the answers to the questions that only a draft run asks.
std::string batch_run_keys(const std::string& number, const std::string& draft_questions) {
  return "S{Enter}{Enter}N{Enter}{Enter}"
         "{Enter}{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}N{Enter}{Enter}" + number + "{Enter}{Enter}"
         "{Enter}{Enter}{Enter}" + draft_questions +
         "Y{Enter}"
         "N{Enter}"
         "N{Enter}";
}
}  // namespace

std::string final_run_keys(const std::string& number) { return batch_run_keys(number, ""); }

std::string draft_run_keys(const std::string& number) { return batch_run_keys(number, "{Enter}{Enter}"); }

namespace {
// The number of processes whose lock requests wait for the lock file at `path` (Linux
// /proc/locks marks a blocked request with "->", then its kind, mode and process). While
// other locks come and go the list may show a line twice, so processes are counted, not
// lines.
int waiting_for(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  std::ifstream locks("/proc/locks");
  std::set<std::string> waiting;
  for (std::string line; std::getline(locks, line);) {
    const std::size_t arrow = line.find("->");
    if (arrow == std::string::npos || line.find(fmt::format(":{} ", info.st_ino)) == std::string::npos) continue;
    std::istringstream fields(line.substr(arrow + 2));
    std::string kind, advisory, mode, pid;
    if (fields >> kind >> advisory >> mode >> pid) waiting.insert(pid);
  }
  return static_cast<int>(waiting.size());
}
}  // namespace

int await_waiting(const std::string& lock_file, int stations) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waiting_for(lock_file) < stations && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return waiting_for(lock_file);
}

}  // namespace bw::test
