// bwdata import-fees: time entries from a CSV file, checked whole before any is entered.
#pragma once

#include <ostream>
#include <string>

namespace bw {

struct FeeImportRequest {
  std::string data_dir;
  std::string file;
  std::string settings_path;  // the firm's settings (client-number format, counts); "": the defaults
  bool dry_run = false;       // list what would be entered, write nothing
};

// Reads the file (a header row naming the columns client, timekeeper, date, hours and
// description, and optionally code, category and amount, in any order), checks every row
// under the update lock and, when all are good, appends them as fee entries to their
// clients' chains. Lists the entries on `out`. A bad row raises std::runtime_error naming
// the row and the column, and nothing is written.
void import_fees(const FeeImportRequest& request, std::ostream& out);

}  // namespace bw
