// A stand-in for the print spooler's lp, first on the PATH while it lives: it keeps the
// arguments, the parent process and the input of every call, and refuses jobs on demand.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bw::test {

class StandInLp {
 public:
  StandInLp();
  ~StandInLp();
  StandInLp(const StandInLp&) = delete;
  StandInLp& operator=(const StandInLp&) = delete;

  // The next `jobs` calls fail as a queue that does not accept jobs does.
  void refuse_next(int jobs);

  int calls() const;
  // Of call n (from 1): its arguments, the name of the process that started it, its input.
  std::vector<std::string> arguments(int n) const;
  std::string parent(int n) const;
  std::string job(int n) const;

 private:
  std::string recorded(const std::string& name) const;

  TempDir dir_;
  std::string previous_path_;
};

}  // namespace bw::test
