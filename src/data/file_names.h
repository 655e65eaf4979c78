// The names of every file the programs open, with the directory prefixes of the settings.
#pragma once

#include <string>

namespace bw {

// A station's two-digit suffix: "00" to "99" (station 7 gives "07").
// Throws std::out_of_range for a station outside 0-99.
std::string station_suffix(int station);

// Each prefix is used exactly as the settings give it: it carries its own trailing
// separator, or is empty. The statement texts and the default-timekeeper file lie in the
// current directory and take no prefix.
struct FileNames {
  FileNames(const std::string& data, const std::string& archive, const std::string& trust, int station);

  // Data directory.
  std::string client, client_key, name_key;
  std::string fee, exp, fee_desc, exp_desc;
  std::string empl, cat, emplpr, catpr, tcode, tcdesc, tprod, cprod, log;
  std::string ledger, pymt, pymalc, billto, clrate, level, export_file;
  // Archive directory.
  std::string farch, carch;
  // Trust data directory.
  std::string trust_key, trust_master, trust_tr;
  // Current directory.
  std::string header, tkpr;
  // Station work files in the data directory: the client program's ledger scratch copy,
  // and the statement program's six work files.
  std::string ledger_tmp, ledger_work, sort, sub, esub, para, ord;
  // The statement program's default report file name.
  std::string report;
};

}  // namespace bw
