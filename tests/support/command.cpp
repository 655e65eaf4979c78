/*
 * Runs a shell command through a pipe, reads its output to the end and only then collects the exit
 * status; run_command sends standard error into the same pipe.
 */
#include "support/command.h"

#include <sys/wait.h>

#include <cstdio>

namespace bw::test {

CommandOutput command_output(const std::string& command) {
  CommandOutput out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
  const int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

CommandOutput run_command(const std::string& command) { return command_output(command + " 2>&1"); }

}  // namespace bw::test
