// The command line of the data tool's programs: parsing, and errors as one line.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace bw {

// Parses the arguments into `app` and runs `command`, whose result is the exit status. A
// parse error (or --help) ends as CLI11 ends it; any other error is one line "bwdata: ..."
// on standard error and exit status 1.
int run_command(CLI::App& app, int argc, char** argv, const std::function<int()>& command);

}  // namespace bw
