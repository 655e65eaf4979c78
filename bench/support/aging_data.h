// Data directories for the aging benchmarks: one client with a ledger of a chosen size, or many clients.
#pragma once

#include <string>

#include "data/client_file.h"
#include "support/client_generator.h"

namespace bw::bench {

struct AgingData {
  std::string dir;  // holds k7ledger.dta, k7exp.dta and k7ledg00.dta
  Client client;
  long long ledger_entries = 0;
  long long pending_payments = 0;
};

// Statements and payments alternate in the chain (two statements to one payment, some with
// credits and references); the pending payments are a tenth of the entries, at least one.
// The same `entries` gives the same files.
AgingData make_aging_data(long long entries);

// A data directory of `clients` live clients on both chains with a full index, each with a
// ledger chain of `entries_each` entries generated as above and no pending payments; the
// chains lie in the ledger in the order of the client records.
std::string make_report_directory(int clients, int entries_each, NumberOrder numbers = NumberOrder::Random);

}  // namespace bw::bench
