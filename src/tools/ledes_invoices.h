// The invoices of a final statement run that waits for posting, as e-billing sees them.
#pragma once

#include <string>
#include <vector>

#include "shared/menu_common.h"

namespace bw {

// A field that e-billing cannot take: the client, the item (or the invoice) and why.
struct LedesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of an invoice, as the final statement billed it. Amounts in cents, units in
// hundredths; units × unit cost + adjustment = total, to the cent.
struct LedesItem {
  std::string type;   // "F" fee, "E" expense or advance, "IF" / "IE" a fee or cost credit
  std::string what;   // "fee record 7 of 03/02/26": the item as a refusal names it
  std::string date;   // MMDDYY
  long long units = 0;
  long long unit_cost = 0;
  long long adjustment = 0;
  long long total = 0;
  std::string task_code, activity_code, expense_code;
  std::string timekeeper_id, timekeeper_name, timekeeper_classification;
  std::string description;  // UTF-8
};

struct LedesInvoice {
  std::string client;     // the client number as printed ("104.001")
  std::string date;       // the statement date, MMDDYY
  int number = 0;         // the statement number
  std::string client_id;  // the client part of the number ("104")
  std::string description;  // the matter's work description, UTF-8
  std::vector<LedesItem> items;
};

// The invoices of every live client whose update status holds `date` (MMDDYY), in client
// number order: its fees and costs marked "U" (payments are no line items), each with the
// continuation and note lines that follow it added to its description; entries that are
// neither printed nor billed (billing flag "1") are left out, no-charge ones (flag "2")
// total 0, credits are invoice-level adjustments. A client whose statement billed nothing
// gives no invoice. Codes come from the settings' [ledes] tables; with complete_codes a
// fee without a task code or a cost without an expense code raises LedesError naming the
// client, the item and its transaction code. Missing files raise IoError.
std::vector<LedesInvoice> final_run_invoices(const std::string& data_prefix, const std::string& date,
                                             const MenuCommon& settings);

// "Surname, first name" of a timekeeper's name written "LAST/FIRST", "LAST, FIRST" or
// "FIRST LAST" (the last word is the surname); trailing blanks removed.
std::string surname_first(const std::string& name);

}  // namespace bw
