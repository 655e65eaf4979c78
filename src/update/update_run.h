// The posting run of the update program: from the files it opens to the counts it stores.
#pragma once

#include <functional>
#include <string>

#include "shared/menu_common.h"

namespace bw {

// Which clients a run posts.
struct UpdateSelection {
  std::string code_kind = "P";  // by primary or secondary timekeeper
  int first_code = 1, last_code = 1;
  double first_number = 0, last_number = 0;
};

// The reporting month: "MM" and "YY"; `entered` when the log held none and the operator
// gave it, so the run writes it into the log.
struct ReportPeriod {
  std::string month, year;
  bool entered = false;
};

// Record 1 of k7log.dta as the run starts from it: the reporting month ("MM" when none is
// set yet, or when the log has no record 1) and the count of transactions posted.
ReportPeriod logged_period(const MenuCommon& settings);

struct UpdateRunResult {
  bool clients_on_file = false;  // false: an empty client index ended the run before any change
  long long total_clients = 0;
  long long posted = 0;
};

struct UpdateRunHooks {
  std::function<void(long long total_clients)> started;  // after the run marker is set
  std::function<void(double client_no)> posting;         // before each client is posted
};

// Posts every selected client with a statement waiting, all or nothing: under a rollback
// journal (`journal` false, only for measuring what the journal costs, writes none), with
// the run marker in the log while it lasts and the counts stored at its end.
UpdateRunResult run_update(const MenuCommon& settings, const UpdateSelection& selection, const ReportPeriod& period,
                           const UpdateRunHooks& hooks = {}, bool journal = true);

}  // namespace bw
