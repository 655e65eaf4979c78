// Runs a program body through the common program start with a key script and a screen log.
#pragma once

#include <string>
#include <vector>

#include "shared/program_start.h"
#include "support/temp_dir.h"

namespace bw::test {

struct ProgramRun {
  int status = -1;
  std::vector<std::vector<std::string>> screens;  // every logged screen, 25 rows each
  const std::vector<std::string>& last() const { return screens.back(); }
};

// Writes a hand-over block into `dir` (the default settings with run mode 1, or
// `block_text` when given) and the keys into a script, and runs `body` with --no-chain.
ProgramRun run_with_keys(const TempDir& dir, const std::string& keys, const ProgramBody& body,
                         const std::string& block_text = "");

}  // namespace bw::test
