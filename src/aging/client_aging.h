// Aging one client from its master record, as the data tool and the account displays want it.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "aging/calcar.h"
#include "data/client_file.h"

namespace bw {

struct ClientAging {
  // Buckets 1-6 by fees, expenses, advances, finance charges.
  std::array<std::array<double, 4>, 6> aging_grid{};
  double billed_wip = 0, billed_wip_tax = 0;
  AgingBlock block;  // the totals, counts and dates it returned
};

// The aging date YYMMDD of a date typed MMDDYY; std::invalid_argument when it is not six digits.
std::string aging_date_of(const std::string& mmddyy);

// Runs CALCAR for `client` with the client's own allocation method, tax codes and chain
// heads, aged as of `aging_date` (MMDDYY), the ledger cut-off "691231", pending payments up
// to `payment_cutoff` (YYMMDD) and every switch "Y".
ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, RecordFile& work, const RecordFile& exp,
                       const std::string& payment_cutoff = "691231");
// The same for a caller that only reads: the scratch copy is left in `work`.
ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, ScratchCopy& work, const RecordFile& exp,
                       const std::string& payment_cutoff = "691231");

// Every output under its own name, in a fixed order; the grid is not among them.
using AgingValue = std::variant<double, std::string>;
std::vector<std::pair<std::string, AgingValue>> named_outputs(const ClientAging& aging);

}  // namespace bw
