// File names from the directory prefixes and the station number.
#include "data/file_names.h"

#include <stdexcept>

#include <fmt/format.h>

namespace bw {

// Builds the file names by plain joining: directory prefix, fixed name and, for the work files, a
// station suffix. The suffix has two digits, so station 7 gives "07" and work files such as
// k7sort07.dta. The range check keeps that width, since 100 would print three digits.
std::string station_suffix(int station) {
  if (station < 0 || station > 99)
    throw std::out_of_range(fmt::format("station number {} is outside 0-99", station));
  return fmt::format("{:02d}", station);
}

FileNames::FileNames(const std::string& data, const std::string& archive, const std::string& trust, int station) {
  // Comes first, so a station out of range throws before a single name is set.
  const std::string nn = station_suffix(station);
  client = data + "k7client.dta";
  client_key = data + "k7client.key";
  name_key = data + "k7name.key";
  fee = data + "k7fee.dta";
  exp = data + "k7exp.dta";
  fee_desc = data + "k7fdesc1.dta";
  exp_desc = data + "k7edesc1.dta";
  empl = data + "k7empl.dta";
  cat = data + "k7cat.dta";
  emplpr = data + "k7emplpr.dta";
  catpr = data + "k7catpr.dta";
  tcode = data + "k7tcode.dta";
  tcdesc = data + "k7tcdesc.dta";
  tprod = data + "k7tprod.dta";
  cprod = data + "k7cprod.dta";
  log = data + "k7log.dta";
  ledger = data + "k7ledger.dta";
  pymt = data + "k7pymt.dta";
  pymalc = data + "k7pymalc.dta";
  billto = data + "k7billto.dta";
  clrate = data + "k7clrate.dta";
  level = data + "k7level.dta";
  export_file = data + "vend_rd4.dta";
  farch = archive + "k7farch.dta";
  carch = archive + "k7carch.dta";
  trust_key = trust + "m9mstr.key";
  trust_master = trust + "m9mstr.dta";
  trust_tr = trust + "m9chkdep.dta";
  // No prefix from here to tkpr: these resolve against the current directory, as does report
  // below.
  header = "bwheader.dta";
  tkpr = "bwtkpr.dta";
  // Same stem as ledger_work; only the extension keeps the two files of a station apart.
  ledger_tmp = data + "k7ledg" + nn + ".tmp";
  ledger_work = data + "k7ledg" + nn + ".dta";
  sort = data + "k7sort" + nn + ".dta";
  sub = data + "k7sub" + nn + ".dta";
  esub = data + "k7esub" + nn + ".dta";
  para = data + "k7para" + nn + ".dta";
  ord = data + "k7ord" + nn + ".key";
  report = "REPORT" + nn + ".TXT";
}

}  // namespace bw
