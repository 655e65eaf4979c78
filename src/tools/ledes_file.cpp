// Writing the LEDES 1998B lines, each field checked against its length.
#include "tools/ledes_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "data/output_file.h"
#include "shared/cp437.h"
#include "shared/dates.h"
#include "tools/families.h"

namespace bw {

namespace {

// Builds a LEDES 1998B file from the invoices of a final statement run and writes it out.
// write_ledes checks the request and settings, fetches the invoices and passes them to
// ledes_1998b, which emits the version line, the field names and one line per item. Each line goes
// through line(), which refuses values the format cannot hold by throwing LedesError. The field
// table drives both the heading and the checks, so the values must be listed in its order.
struct Field {
  const char* name;
  std::size_t longest;  // characters
};

// The fields and their lengths as LEDES 1998B gives them.
constexpr std::array<Field, 24> kFields = {{
    {"INVOICE_DATE", 8},
    {"INVOICE_NUMBER", 20},
    {"CLIENT_ID", 20},
    {"LAW_FIRM_MATTER_ID", 20},
    {"INVOICE_TOTAL", 14},
    {"BILLING_START_DATE", 8},
    {"BILLING_END_DATE", 8},
    {"INVOICE_DESCRIPTION", 15360},
    {"LINE_ITEM_NUMBER", 20},
    {"EXP/FEE/INV_ADJ_TYPE", 2},
    {"LINE_ITEM_NUMBER_OF_UNITS", 10},
    {"LINE_ITEM_ADJUSTMENT_AMOUNT", 10},
    {"LINE_ITEM_TOTAL", 10},
    {"LINE_ITEM_DATE", 8},
    {"LINE_ITEM_TASK_CODE", 20},
    {"LINE_ITEM_EXPENSE_CODE", 20},
    {"LINE_ITEM_ACTIVITY_CODE", 20},
    {"TIMEKEEPER_ID", 20},
    {"LINE_ITEM_DESCRIPTION", 15360},
    {"LAW_FIRM_ID", 20},
    {"LINE_ITEM_UNIT_COST", 10},
    {"TIMEKEEPER_NAME", 30},
    {"TIMEKEEPER_CLASSIFICATION", 10},
    {"CLIENT_MATTER_ID", 20},
}};
// Used only to word errors: a bad value before this index is blamed on the invoice, a later one on
// the item.
constexpr std::size_t kFirstLineField = 8;  // fields before LINE_ITEM_NUMBER belong to the invoice

constexpr const char* kLineEnd = "[]\r\n";

// Cents (or hundredths) with two decimals: -1234 gives "-12.34".
std::string decimal(long long hundredths) {
  // The sign is handled apart because whole units can be 0: -5 gives "-0.05", where plain division
  // would lose the minus.
  const long long whole = std::llabs(hundredths);
  return fmt::format("{}{}.{:02}", hundredths < 0 ? "-" : "", whole / 100, whole % 100);
}

// MMDDYY as YYYYMMDD, years below 70 in the 2000s.
std::string ledes_date(const std::string& mmddyy) {
  const std::string yy = mmddyy.substr(4, 2);
  // The last part is month and day: "031524" gives "20" + "24" + "0315", or 20240315.
  return (century_digit(yy) == "1" ? "20" : "19") + yy + mmddyy.substr(0, 4);
}

// One line: the fields checked and joined.
std::string line(const std::array<std::string, 24>& fields, const LedesInvoice& invoice, const LedesItem& item) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& value = fields[i];
    const std::string owner = i < kFirstLineField ? "the invoice" : item.what;
    // There is no escape for these marks, so a value holding one would be read as extra fields or
    // lines.
    if (value.find('|') != std::string::npos || value.find("[]") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
      throw LedesError(fmt::format("client {}, {}: {} \"{}\" holds \"|\", \"[]\" or a line end, which LEDES "
                                   "1998B uses between fields and lines",
                                   invoice.client, owner, kFields[i].name, value));
    // Counts characters, not bytes, so accented letters do not use up the limit faster.
    if (utf8_length(value) > kFields[i].longest)
      throw LedesError(fmt::format("client {}, {}: {} \"{}\" is {} characters, LEDES 1998B allows {}",
                                   invoice.client, owner, kFields[i].name, value, utf8_length(value),
                                   kFields[i].longest));
    text += (i == 0 ? "" : "|") + value;
  }
  return text + kLineEnd;
}

}  // namespace

const std::vector<std::string>& ledes_field_names() {
  // Built on the first call and shared by later ones.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Field& field : kFields) all.push_back(field.name);
    return all;
  }();
  return names;
}

std::string ledes_1998b(const std::vector<LedesInvoice>& invoices, const std::string& law_firm_id) {
  std::string file = std::string("LEDES1998B") + kLineEnd;
  for (std::size_t i = 0; i < kFields.size(); ++i) file += (i == 0 ? "" : "|") + std::string(kFields[i].name);
  file += kLineEnd;
  for (const LedesInvoice& invoice : invoices) {
    // The invoice total is the sum of its item totals and is repeated on each of its lines.
    long long total = 0;
    for (const LedesItem& item : invoice.items) total += item.total;
    // MMDDYY does not sort as text: "123123" would come after "010524". comparison_form gives a
    // form that orders by date. For an invoice without items both iterators are the end, but the
    // loop that dereferences them does not run.
    const auto [first, last] = std::minmax_element(invoice.items.begin(), invoice.items.end(), [](const auto& a, const auto& b) {
      return comparison_form(a.date) < comparison_form(b.date);
    });
    // Item numbers start again at 1 for each invoice.
    int number = 0;
    for (const LedesItem& item : invoice.items) {
      // The order is that of kFields, and line() pairs them by index alone. The closing empty
      // string is CLIENT_MATTER_ID, which is left blank.
      file += line({ledes_date(invoice.date), std::to_string(invoice.number), invoice.client_id, invoice.client,
                    decimal(total), ledes_date(first->date), ledes_date(last->date), invoice.description,
                    std::to_string(++number), item.type, decimal(item.units), decimal(item.adjustment),
                    decimal(item.total), ledes_date(item.date), item.task_code, item.expense_code, item.activity_code,
                    item.timekeeper_id, item.description, law_firm_id, decimal(item.unit_cost),
                    item.timekeeper_name, item.timekeeper_classification, ""},
                   invoice, item);
    }
  }
  return file;
}

void write_ledes(const LedesRequest& request) {
  if (!is_calendar_date(request.date))
    throw std::invalid_argument("the statement date \"" + request.date + "\" is not MMDDYY");
  const MenuCommon settings =
      request.settings_path.empty() ? MenuCommon{} : MenuCommon::load_settings(request.settings_path);
  if (settings.ledes.law_firm_id.empty())
    throw std::invalid_argument("[ledes] law_firm_id is empty: every LEDES line carries the firm's id");
  const std::vector<LedesInvoice> invoices =
      final_run_invoices(directory_prefix(request.data_dir), request.date, settings);
  // Reported as an error so that a file with only its two heading lines is never written.
  if (invoices.empty())
    throw std::invalid_argument("no final statement of " + DateParts::from_mmddyy(request.date).display() +
                                " that billed fees or costs waits for posting");
  // The full text is built before write_file is called, so a LedesError leaves the output file
  // untouched.
  write_file(request.out, ledes_1998b(invoices, settings.ledes.law_firm_id));
}

}  // namespace bw
