// The statement run the menu asked for, decoded once from the settings' run mode.
#pragma once

#include <optional>
#include <string>

namespace bw {

// Run modes 1 single draft, 2 single final, 3 batch draft, 4 batch final.
struct RunMode {
  bool batch = false;
  bool draft = true;

  // Nothing for a mode that is not a statement run.
  static std::optional<RunMode> of(int run_mode);
  // The banner of the parameter screen: "< PRINT SINGLE DRAFT STATEMENTS >" and so on.
  std::string banner() const;
  bool operator==(const RunMode&) const = default;
};

}  // namespace bw
