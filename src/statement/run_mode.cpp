// Statement run modes.
#include "statement/run_mode.h"

namespace bw {

// Splits the mode number into two flags, upper half batch and odd draft, which the banner puts
// into words.
std::optional<RunMode> RunMode::of(int run_mode) {
  if (run_mode < 1 || run_mode > 4) return std::nullopt;
  return RunMode{.batch = run_mode >= 3, .draft = run_mode % 2 == 1};
}

std::string RunMode::banner() const {
  return std::string("< PRINT ") + (batch ? "BATCH " : "SINGLE ") + (draft ? "DRAFT" : "FINAL") + " STATEMENTS >";
}

}  // namespace bw
