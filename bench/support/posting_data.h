// Data directories in the state a final statement run leaves, for the posting benchmark.
#pragma once

#include <string>

#include "shared/menu_common.h"

namespace bw::bench {

// Writes into `data_prefix` `clients` live clients with a statement waiting, each with
// `fees` fees, `costs` costs and `payments` payments printed on the run, one earlier
// statement in its ledger with fees and a finance charge still due, and a producer record;
// and the code, production and log files. `settings` gets the folder and the firm's counts.
void write_posting_data(const std::string& data_prefix, int clients, int fees, int costs, int payments,
                        MenuCommon& settings);

}  // namespace bw::bench
