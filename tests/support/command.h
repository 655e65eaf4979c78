// A shell command run for a test, and what it wrote.
#pragma once

#include <string>

namespace bw::test {

// A command's exit status (-1 when it did not exit) and what it wrote.
struct CommandOutput {
  int status = -1;
  std::string text;
};
// What the command writes to standard output.
CommandOutput command_output(const std::string& command);
// What the command writes to standard output and standard error.
CommandOutput run_command(const std::string& command);

}  // namespace bw::test
