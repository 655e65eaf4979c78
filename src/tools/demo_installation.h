// bwdata demo: a consistent demo installation with fixed data, the same bytes on every run.
#pragma once

#include <string>

namespace bw {

// Writes DIR/menu.toml, DIR/bwheader.dta, DIR/bwtkpr.dta and the data, archive and trust
// folders the settings name. DIR must be new or empty (std::invalid_argument otherwise):
// nothing already there is ever overwritten.
void write_demo_installation(const std::string& dir);

}  // namespace bw
