// The common start and end of every program: command line, settings, console, error handler, chaining.
#pragma once

#include <functional>
#include <string>

#include "shared/error_handler.h"
#include "shared/menu_common.h"
#include "shared/screen.h"

namespace bw {

// Exit statuses under --no-chain (and whenever the program cannot go on to another).
inline constexpr int kStatusNormal = 0;
inline constexpr int kStatusAfterError = 1;
inline constexpr int kStatusUsage = 2;
// kScriptEndedStatus (3, script_console.h): the key script ran out.

inline constexpr const char* kMenuProgram = "bwsub";

struct ProgramOptions {
  std::string block_file;     // --block: the hand-over block (every program but the menu)
  std::string settings_file;  // --settings: menu.toml (the menu program)
  std::string keys_file;      // --keys: play this key script on an in-memory screen
  std::string screen_log;     // --screen-log: append the screen at every key wait
  bool no_chain = false;      // --no-chain: end with an exit status instead of starting the next program
};

struct ProgramContext {
  Screen& screen;
  MenuCommon& settings;  // what the program leaves here is handed to the next program
  ErrorHandler& errors;
  const ProgramOptions& options;
};

// A program's work. It returns the program to start next: kMenuProgram for the return to
// the menu, another name (the client program's "bwfee", the menu's "bwstmt", ...), or ""
// to end here (the menu's exit).
using ProgramBody = std::function<std::string(ProgramContext&)>;

enum class ProgramKind {
  Billing,  // started with --block by the menu; returns to it
  Menu,     // the menu itself: --settings, today from the clock
};

// Runs `body` as program `name` and returns the exit status for main (or does not return,
// when it started the next program).
int run_program(int argc, char** argv, const std::string& name, ProgramKind kind, const ProgramBody& body);

// "PROGRAM bwfee IS NOT INSTALLED", the text shown for a program that is not there.
std::string not_installed_message(const std::string& name);

// Today's date from the clock as MMDDYY.
std::string today_mmddyy();

}  // namespace bw
