// A program started as a station starts it, in its own process on an installation folder,
// and the stations waiting at a lock of the shared data directory.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/command.h"

namespace bw::test {

// Starts BW_BIN_DIR/`program` in `dir` with the station's files there, named after it:
// `name` + "block.toml" (the hand-over block), "keys.txt" (the key script), "screen.log"
// and "stderr.txt"; --no-chain. The caller writes the block and the keys first.
pid_t start_station(const std::filesystem::path& dir, const std::string& program, const std::string& name);
// Waits for the process and returns its exit status (-1 when it did not exit).
int finish_station(pid_t pid);

// The keys of a batch final statement run of the one client `number` (as typed, 1.001) to
// the station's report file, dates and options as offered, the run totals declined.
std::string final_run_keys(const std::string& number);
// The same for a batch draft run, whose two further questions are answered as offered too.
std::string draft_run_keys(const std::string& number);

// Waits (up to 20 seconds) until `stations` processes wait for the lock file `lock_file`;
// returns how many do.
int await_waiting(const std::string& lock_file, int stations);

}  // namespace bw::test
