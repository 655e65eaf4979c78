// The stand-in lp: a small script in a folder put in front of PATH.
#include "support/stand_in_lp.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bw::test {

StandInLp::StandInLp() {
  const std::string folder = dir_.path().string();
  const std::string script = dir_.file("lp");
  // Each call takes the next number n and leaves its arguments, parent and input in files ending
  // in .n. It looks at `refuse` only after that, so a refused job is counted and recorded too. The
  // stream is a temporary and closes at the end of the statement, so the script is complete before
  // it is run.
  std::ofstream(script) << "#!/bin/sh\n"
                           "d='" << folder << "'\n"
                           "n=$(( $(cat \"$d/calls\" 2>/dev/null || echo 0) + 1 ))\n"
                           "echo $n > \"$d/calls\"\n"
                           ": > \"$d/arguments.$n\"\n"
                           "[ $# -gt 0 ] && printf '%s\\n' \"$@\" > \"$d/arguments.$n\"\n"
                           "cat /proc/$PPID/comm > \"$d/parent.$n\"\n"
                           "cat > \"$d/job.$n\"\n"
                           "left=$(cat \"$d/refuse\" 2>/dev/null || echo 0)\n"
                           "if [ \"$left\" -gt 0 ]; then\n"
                           "  echo $(( left - 1 )) > \"$d/refuse\"\n"
                           "  echo 'lp: The printer or class is not accepting jobs.' >&2\n"
                           "  exit 1\n"
                           "fi\n"
                           "echo 'request id is office-1 (1 file(s))'\n";
  // Without the execute permission the search along PATH would pass the script by.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Copied before setenv, which may make the pointer from getenv invalid.
  previous_path_ = path ? path : "";
  ::setenv("PATH", (folder + ":" + previous_path_).c_str(), 1);
}

// PATH is put back before the members, and with them dir_, are destroyed.
StandInLp::~StandInLp() { ::setenv("PATH", previous_path_.c_str(), 1); }

// The script counts this number down: after refuse_next(2) two calls fail and the third is
// accepted. A new call replaces what is left.
void StandInLp::refuse_next(int jobs) { std::ofstream(dir_.file("refuse")) << jobs << "\n"; }

// A file that does not exist gives empty text, which calls() reads as no call yet.
std::string StandInLp::recorded(const std::string& name) const {
  std::ifstream in(dir_.file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int StandInLp::calls() const {
  const std::string count = recorded("calls");
  return count.empty() ? 0 : std::stoi(count);
}

// The script writes one argument to a line, so an argument with a line break in it comes back as
// two.
std::vector<std::string> StandInLp::arguments(int n) const {
  std::vector<std::string> lines;
  std::istringstream in(recorded("arguments." + std::to_string(n)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string StandInLp::parent(int n) const {
  std::string name = recorded("parent." + std::to_string(n));
  // The process name in /proc ends with a line break, which is not part of the name.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::string StandInLp::job(int n) const { return recorded("job." + std::to_string(n)); }

}  // namespace bw::test
