// bwdata aging: the accounts-receivable calculation for one client or all, as a report or JSON.
#pragma once

#include <ostream>
#include <string>

namespace bw {

struct AgingRequest {
  std::string data_dir;
  std::string client;         // as stored (104001) or typed (104.001); empty = every live client
  std::string date;           // MMDDYY
  std::string settings_path;  // menu.toml; empty = the documented defaults
  bool json = false;
};

// Throws IoError for missing or broken files and std::invalid_argument for a client that is
// not on file or a date that is not MMDDYY.
void write_aging(const AgingRequest& request, std::ostream& out);

}  // namespace bw
