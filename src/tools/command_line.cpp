// Running a command of the data tool.
#include "tools/command_line.h"

#include <exception>
#include <iostream>

namespace bw {

int run_command(CLI::App& app, int argc, char** argv, const std::function<int()>& command) {
  try {
    app.parse(argc, argv);
    return command();
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    // File, settings and input errors alike: one line, and the command fails.
    std::cerr << "bwdata: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace bw
