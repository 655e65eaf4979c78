// bwdata ledes: a final run's invoices as a LEDES 1998B e-billing file.
#pragma once

#include <string>
#include <vector>

#include "tools/ledes_invoices.h"

namespace bw {

// The 24 fields of a LEDES 1998B line, in order.
const std::vector<std::string>& ledes_field_names();

// The file: "LEDES1998B[]", the line of field names, and one line per item, fields
// separated by "|" and each line ending in "[]" (and CR LF); dates YYYYMMDD, amounts with
// two decimals, INVOICE_TOTAL the sum of the invoice's line totals. A field longer than
// LEDES 1998B allows, or holding "|" or "[]", raises LedesError naming the client and the
// item (or the invoice) — nothing is cut.
std::string ledes_1998b(const std::vector<LedesInvoice>& invoices, const std::string& law_firm_id);

struct LedesRequest {
  std::string data_dir;
  std::string date;           // MMDDYY: the statement date of the final run
  std::string out;            // the file to write
  std::string settings_path;  // menu.toml with the [ledes] table; empty = the documented defaults
};

// Writes the file of the final run of `date` that waits for posting. Refused (with
// std::invalid_argument) when the date is not MMDDYY, the settings give no law firm id or
// no client's statement of that date waits for posting; LedesError and IoError as above.
void write_ledes(const LedesRequest& request);

}  // namespace bw
