// What a final statement leaves in the client record for the update program, written under
// the update lock over the record as another station may have changed it meanwhile.
#pragma once

#include "data/client_file.h"
#include "data/money.h"
#include "shared/menu_common.h"
#include "statement/statement_run.h"
#include "statement/statement_files.h"

namespace bw {

struct StatementResults {
  bool entries_marked = false;  // a section marked an entry "U"
  bool paid_in_full = false;
  bool statement_begun = false;
  Money fee_tax, expense_tax, advance_tax;
  Money other_credits_and_finance;
};

// G: under lock 1, reads the client's record again; a client whose statement printed and
// marked nothing gets "UPDATE" as its update status, any other client its three taxes,
// other credits with the finance charge and the statement date (unless the run bills
// previous balances only and a statement already awaits posting); writes the record back
// and sets the statement flag of k7log.dta. `client` receives the record as written (it
// may be the run's own buffer, whose room is then reused).
void write_back_statement(const MenuCommon& settings, const StatementRun& run, StatementFiles& files,
                          const StatementResults& results, Client& client);

}  // namespace bw
