// Running a program body in this process, as its main would, and reading back the screens.
#include "program_run.h"

#include <fstream>

#include "support/screen_log.h"

namespace bw::test {

// Prepares the settings block and key script in the given directory, runs the body through
// run_program with a command line built here, and then reads the screen log back.
ProgramRun run_with_keys(const TempDir& dir, const std::string& keys, const ProgramBody& body,
                         const std::string& block_text) {
  const std::string block = dir.file("bwmenu00.toml");
  MenuCommon settings;
  settings.run_mode = 1;
  settings.today = "122226";
  settings.data_path = dir.prefix();
  settings.save(block);
  // Opening the stream empties the file, so given text replaces the saved defaults entirely
  // instead of adding to them.
  if (!block_text.empty()) std::ofstream(block) << block_text;
  std::ofstream(dir.file("keys.txt")) << keys;

  std::vector<std::string> arguments = {"bwtest", "--block", block, "--keys", dir.file("keys.txt"),
                                        "--screen-log", dir.file("screen.log"), "--no-chain"};
  // These pointers lead into the strings of `arguments`, which must stay unchanged until the run
  // is over.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  ProgramRun run;
  // The closing null is not counted as an argument.
  run.status = run_program(static_cast<int>(argv.size()) - 1, argv.data(), "bwtest", ProgramKind::Billing, body);
  run.screens = read_screen_log(dir.file("screen.log"));
  return run;
}

}  // namespace bw::test
