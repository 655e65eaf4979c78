// The start every program shares, the error handler around its work, and the next program.
#include "shared/program_start.h"

#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shared/curses_console.h"
#include "shared/key_script.h"
#include "shared/program_chain.h"
#include "shared/run_recovery.h"
#include "shared/script_console.h"

namespace bw {

namespace {

// How the program's run ended: the status, the program to start ("" for none), and
// the full text of an error, for standard error once the terminal is given back.
struct Ending {
  int status = kStatusNormal;
  std::string next;
  std::string report;
};

// -1 when the program may go on, else the status to exit with.
int parse_command_line(int argc, char** argv, const std::string& name, ProgramKind kind, ProgramOptions& options) {
  CLI::App app{"Time and billing: " + name, name};
  if (kind == ProgramKind::Billing) {
    app.add_option("--block", options.block_file, "hand-over block written by the menu (bwmenuNN.toml)")
        ->required();
  } else {
    options.settings_file = "menu.toml";
    app.add_option("--settings", options.settings_file, "settings of the installation")->capture_default_str();
  }
  app.add_option("--keys", options.keys_file, "key script to play in place of the keyboard");
  app.add_option("--screen-log", options.screen_log, "file to append the screen to at every key wait");
  app.add_flag("--no-chain", options.no_chain, "end with an exit status instead of starting the next program");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kStatusNormal : kStatusUsage;
  }
  return -1;
}

std::unique_ptr<Console> open_console(const ProgramOptions& options, ScriptConsole*& script) {
  if (options.keys_file.empty()) return std::make_unique<CursesConsole>(options.screen_log);
  auto console = std::make_unique<ScriptConsole>(read_key_script(options.keys_file), options.screen_log);
  script = console.get();
  return console;
}

MenuCommon load_settings(ProgramKind kind, const ProgramOptions& options) {
  if (kind == ProgramKind::Billing) return MenuCommon::load_block(options.block_file);
  MenuCommon settings = MenuCommon::load_settings(options.settings_file);
  settings.today = today_mmddyy();
  return settings;
}

std::string block_path(ProgramKind kind, const ProgramOptions& options, const MenuCommon& settings) {
  return kind == ProgramKind::Billing ? options.block_file : settings.block_file_name();
}

// The way back after an error or an escape: the menu, or, for the menu itself, the end.
std::string way_back(ProgramKind kind) { return kind == ProgramKind::Billing ? kMenuProgram : ""; }

// Settles which program comes next: one that is not installed is refused with a message
// and the menu takes its place; the menu shows that it is being reloaded.
void settle_next(Screen& screen, ProgramKind kind, const ProgramOptions& options, Ending& ending) {
  while (!ending.next.empty() && !options.no_chain && !program_installed(ending.next)) {
    show_message_and_wait(screen, not_installed_message(ending.next));
    const bool menu_missing = ending.next == kMenuProgram || kind == ProgramKind::Menu;
    ending.next = menu_missing ? "" : kMenuProgram;
    if (menu_missing) ending.status = kStatusAfterError;
  }
  if (ending.next == kMenuProgram) show_reloading_menu(screen);
}

// Before a program works on the data files, an interrupted run's files are put back (and
// the operator told so); while a long run is going on, no other program starts. Returns
// the reason the program does not start, or "".
std::string settle_interrupted_run(Screen& screen, const MenuCommon& settings) {
  try {
    const Recovery recovery = recover_before_start(settings.data_path);
    if (recovery.restored) {
      screen.clear_screen();
      show_message_and_wait(screen, interrupted_run_message(recovery.run));
    }
    return "";
  } catch (const JournalBusy& busy) {
    return busy.what();
  }
}

// Everything that happens on the screen: settings, the program's work, the error handler.
Ending run_on_screen(Console& console, ProgramKind kind, const ProgramOptions& options,
                   const ProgramBody& body, std::string& block) {
  MenuCommon settings;
  std::string problem;
  try {
    settings = load_settings(kind, options);
  } catch (const SettingsError& error) {
    problem = error.what();
  }
  Screen screen(console, settings.screen);  // the default colours when the settings were refused
  ErrorHandler errors(screen);
  ProgramContext context{screen, settings, errors, options};
  Ending ending;
  if (!problem.empty()) {
    screen.clear_screen();
    show_message_and_wait(screen, problem);
    ending = {kStatusAfterError, way_back(kind), problem};
  } else {
    try {
      if (const std::string busy = settle_interrupted_run(screen, settings); !busy.empty()) {
        screen.clear_screen();
        show_message_and_wait(screen, busy);
        ending = {kStatusAfterError, way_back(kind), busy};
      } else {
        ending.next = body(context);
      }
    } catch (const LeaveProgram&) {
      ending.next = way_back(kind);
    } catch (const KeyScriptEnded&) {
      throw;
    } catch (const IoError& error) {
      ending = {kStatusAfterError, way_back(kind), error.what()};
      errors.show_error_screen(error.code, error.where);
    } catch (const std::exception& error) {
      ending = {kStatusAfterError, way_back(kind), error.what()};
      errors.show_error_screen(0, error.what());
    }
  }
  settle_next(screen, kind, options, ending);
  if (!ending.next.empty() && problem.empty()) {
    block = block_path(kind, options, settings);
    settings.save(block);
  }
  return ending;
}

std::vector<std::string> next_arguments(const Ending& ending, const ProgramOptions& options, const std::string& block) {
  std::vector<std::string> arguments;
  if (ending.next != kMenuProgram) arguments = {"--block", block};
  if (!options.screen_log.empty()) {
    arguments.push_back("--screen-log");
    arguments.push_back(options.screen_log);
  }
  return arguments;
}

}  // namespace

std::string not_installed_message(const std::string& name) {
  return "PROGRAM " + name + " IS NOT INSTALLED";
}

std::string today_mmddyy() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return fmt::format("{:02d}{:02d}{:02d}", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
}

int run_program(int argc, char** argv, const std::string& name, ProgramKind kind, const ProgramBody& body) {
  ProgramOptions options;
  if (const int status = parse_command_line(argc, argv, name, kind, options); status >= 0) return status;

  std::unique_ptr<Console> console;
  ScriptConsole* script = nullptr;
  Ending ending;
  std::string block;
  try {
    console = open_console(options, script);
    ending = run_on_screen(*console, kind, options, body, block);
  } catch (const KeyScriptEnded& error) {
    std::cerr << name << ": " << error.what() << "; the screen was:\n";
    if (script) script->print_screen(std::cerr);
    return kScriptEndedStatus;
  } catch (const KeyScriptError& error) {
    std::cerr << name << ": " << error.what() << "\n";
    return kStatusUsage;
  } catch (const std::exception& error) {
    console.reset();
    std::cerr << name << ": " << error.what() << "\n";
    return kStatusAfterError;
  }
  console.reset();  // the terminal as it was, the last screen logged
  if (!ending.report.empty()) std::cerr << name << ": " << ending.report << "\n";
  if (ending.next.empty() || options.no_chain) return ending.status;

  const int error = replace_with_program(ending.next, next_arguments(ending, options, block));
  std::cerr << name << ": cannot start " << program_path(ending.next) << ": " << std::strerror(error) << "\n";
  return kStatusAfterError;
}

}  // namespace bw
