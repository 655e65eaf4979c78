// Gathering a final run's invoices: clients awaiting posting, their marked fees and costs.
#include "tools/ledes_invoices.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/client_file.h"
#include "data/client_number.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/cp437.h"
#include "shared/dates.h"

namespace bw {

namespace {

// Turns the clients whose update status holds the run's date into invoices, only reading the data
// files. final_run_invoices opens the files, selects and sorts the clients and hands them to
// InvoiceBuilder, which walks a client's fee chain and then its cost chain. An entry becomes an
// item, adds its text to the item before it, or is skipped. Stored amounts and units are rounded
// to whole numbers first, so that an item's total can match units times unit cost plus adjustment
// to the cent.
long long cents(double value) { return std::llround(value); }

int code_number(const std::string& text) { return static_cast<int>(parse_number(text)); }

// An unmapped code gives an empty string, not an error. add_fees has require check an empty task
// code, but leaves an empty activity code as it is.
std::string code_of(const std::map<int, std::string>& codes, int code) {
  const auto found = codes.find(code);
  return found == codes.end() ? std::string{} : found->second;
}

// The constructor opens all nine files, so one that cannot be opened stops the run before any
// invoice is built. The prefix is joined to each name as it stands, so a folder must come with its
// trailing separator.
struct Files {
  explicit Files(const std::string& prefix)
      : clients(open(prefix, "k7client.dta", Client::kLength)),
        fees(open(prefix, "k7fee.dta", FeeTransaction::kLength)),
        fee_descriptions(open(prefix, "k7fdesc1.dta", DescriptionLine::kLength)),
        costs(open(prefix, "k7exp.dta", ExpenseTransaction::kLength)),
        cost_descriptions(open(prefix, "k7edesc1.dta", DescriptionLine::kLength)),
        codes(open(prefix, "k7tcode.dta", TransactionCode::kLength)),
        code_lines(open(prefix, "k7tcdesc.dta", CodeContinuation::kLength)),
        timekeepers(open(prefix, "k7empl.dta", Timekeeper::kLength)),
        levels(open(prefix, "k7level.dta", LevelName::kLength)) {}

  static RecordFile open(const std::string& prefix, const char* name, int length) {
    return open_existing(prefix + name, length, Access::ReadOnly);
  }

  RecordFile clients, fees, fee_descriptions, costs, cost_descriptions, codes, code_lines, timekeepers, levels;
};

// Keeps references only, so the Files and settings passed in must outlive the builder.
class InvoiceBuilder {
 public:
  InvoiceBuilder(const Files& files, const MenuCommon& settings) : files_(files), settings_(settings) {}

  LedesInvoice invoice(const Client& client) const {
    LedesInvoice invoice;
    invoice.client = trimmed(ClientNumber(client.client_no).printed(settings_.client_number_format));
    invoice.date = client.update_status;
    invoice.number = next_statement_number(client);
    invoice.client_id = fmt::format("{:.0f}", ClientNumber(client.client_no).client(settings_.client_number_format));
    invoice.description = cp437_to_utf8(trimmed(client.work_desc));
    add_fees(client, invoice);
    add_costs(client, invoice);
    return invoice;
  }

 private:
  // An entry's own description lines, else its transaction code's; "*" lines are never
  // shown. One line of text, in UTF-8.
  std::string description(double first, int code, const RecordFile& own) const {
    std::vector<std::string> lines;
    // The choice rests on whether the entry points to lines of its own, not on the text found: if
    // those lines are all blank or start with "*", the description stays empty and the code's text
    // is not used instead.
    if (first > 0)
      lines = description_lines(own, first);
    else if (code >= 1 && code <= files_.codes.count_from_length())
      lines = read_code_description(files_.codes, files_.code_lines, code);
    std::string text;
    for (const std::string& line : lines) {
      if (line.starts_with('*') || is_blank(line)) continue;
      text += (text.empty() ? "" : " ") + trimmed(line);
    }
    return cp437_to_utf8(text);
  }

  // The message uses invoice.client and item.what, so both must be filled in before the call.
  void require(const std::string& code, const char* table, const LedesInvoice& invoice, const LedesItem& item,
               int tcode) const {
    if (!code.empty() || settings_.ledes.complete_codes != "Y") return;
    throw LedesError(fmt::format("client {}, {}: transaction code {} has no code in [ledes] {}, and "
                                 "complete_codes is \"Y\"",
                                 invoice.client, item.what, tcode, table));
  }

  void add_timekeeper(LedesItem& item, const std::string& tk_no) const {
    const int number = code_number(tk_no);
    item.timekeeper_id = fmt::format("{:03}", number);  // as the archives write it
    // The id is kept for a number outside the timekeeper file, while name and classification stay
    // empty.
    if (number < 1 || number > files_.timekeepers.count_from_length()) return;
    item.timekeeper_name = cp437_to_utf8(surname_first(timekeeper_name(files_.timekeepers, number)));
    const int level = timekeeper_level(files_.timekeepers, number);
    item.timekeeper_classification = code_of(settings_.ledes.classifications, level);
    // The settings' table wins; the level's name from the file is the fallback, read only when the
    // level lies within that file.
    if (item.timekeeper_classification.empty() && level >= 1 && level <= files_.levels.count_from_length())
      item.timekeeper_classification = cp437_to_utf8(trimmed(level_name(files_.levels, level)));
  }

  // A credit is all adjustment, with units and unit cost left at 0: for -5000 the sum is 0 × 0 -
  // 5000 = -5000, so the item still adds up.
  static LedesItem adjustment(const std::string& type, long long amount) {
    LedesItem item;
    item.type = type;
    item.adjustment = item.total = amount;
    return item;
  }

  // The walk over one chain: continuation entries and notes with nothing to bill add their
  // text to the item of the entry before them.
  struct Following {
    LedesInvoice& invoice;
    // True while the invoice's last item is the one that following text belongs to. Text at the
    // head of a chain, or after a skipped entry, finds it false and is dropped instead of joining
    // an unrelated item.
    bool open = false;
    void extend(const std::string& text) {
      if (!open || text.empty()) return;
      std::string& description = invoice.items.back().description;
      description += (description.empty() ? "" : " ") + text;
    }
  };

  void add_fees(const Client& client, LedesInvoice& invoice) const {
    Following following{invoice};
    for (const auto& [record, fee] : walk_fee_chain(files_.fees, client)) {
      const int tcode = code_number(fee.tcode);
      const std::string text = description(fee.desc_first, tcode, files_.fee_descriptions);
      const long long units = cents(fee.units), amount = cents(fee.amount);
      // Flag "1" is excluded here so that a zero entry marked as not billed reaches the skip below
      // and closes the item. Treated as a note, it would put its text on the invoice.
      if (fee.fee_status == "S" || (fee.fee_status == "U" && fee.bill_flag != "1" && units == 0 && amount == 0)) {
        following.extend(text);
        continue;
      }
      // Closed before the skip on the next line, so that continuations of an unbilled entry do not
      // land on the item before it.
      following.open = false;
      if (fee.fee_status != "U" || fee.bill_flag == "1") continue;
      LedesItem item = amount < 0 ? adjustment("IF", amount) : LedesItem{};
      item.what = fmt::format("fee record {} of {}", record, DateParts::from_mmddyy(fee.tr_date).display());
      item.date = fee.tr_date;
      item.description = text;
      if (amount >= 0) {
        item.type = "F";
        item.total = fee.bill_flag == "2" ? 0 : amount;
        // Time at its rate (the amount an hour when no rate is stored); a flat amount is
        // one unit of it. The adjustment makes up the difference to what was billed.
        item.units = units != 0 ? units : 100;
        const long long rate = cents(fee.rate);
        // With 150 units, no rate and an amount of 25000, the unit cost is 16667; 150 × 16667 /
        // 100 rounds to 25001, so the adjustment below becomes -1.
        item.unit_cost = units == 0 ? amount : rate > 0 ? rate : std::llround(amount * 100.0 / units);
        // With 150 units at a rate of 20000 the product is 30000: a billed amount of 25000 gives
        // -5000, and a no-charge entry gives -30000 with a total of 0.
        item.adjustment = item.total - std::llround(item.units * item.unit_cost / 100.0);
        item.task_code = code_of(settings_.ledes.task_codes, tcode);
        item.activity_code = code_of(settings_.ledes.activity_codes, tcode);
        add_timekeeper(item, fee.tk_no);
        require(item.task_code, "task_codes", invoice, item, tcode);
      }
      invoice.items.push_back(item);
      following.open = true;
    }
  }

  void add_costs(const Client& client, LedesInvoice& invoice) const {
    // Starts closed, so a note at the head of the cost chain cannot extend the last fee item.
    Following following{invoice};
    for (const auto& [record, cost] : walk_tr_chain(files_.costs, client)) {
      if (cost.tr_type == "1" || cost.tr_type == "2" || cost.tr_type == "3") {  // payments
        // Text that follows a payment must not be added to the cost before it.
        following.open = false;
        continue;
      }
      const int tcode = code_number(cost.tcode);
      const std::string text = description(cost.desc_first, tcode, files_.cost_descriptions);
      const long long amount = cents(cost.amount);
      if (cost.tr_status == "S" || (cost.tr_status == "U" && cost.bill_flag != "1" && amount == 0)) {
        following.extend(text);
        continue;
      }
      following.open = false;
      if (cost.tr_status != "U" || cost.bill_flag == "1") continue;
      LedesItem item = amount < 0 ? adjustment("IE", amount) : LedesItem{};
      item.what = fmt::format("cost record {} of {}", record, DateParts::from_mmddyy(cost.tr_date).display());
      item.date = cost.tr_date;
      item.description = text;
      if (amount >= 0) {
        item.type = "E";
        // A cost is one unit at its full amount. At no charge, 1250 keeps its unit cost of 1250
        // and gets an adjustment of -1250.
        item.units = 100;
        item.unit_cost = amount;
        item.total = cost.bill_flag == "2" ? 0 : amount;
        item.adjustment = item.total - amount;
        item.expense_code = code_of(settings_.ledes.expense_codes, tcode);
        require(item.expense_code, "expense_codes", invoice, item, tcode);
      }
      invoice.items.push_back(item);
      following.open = true;
    }
  }

  const Files& files_;
  const MenuCommon& settings_;
};

}  // namespace

// The slash is tested first, then the comma: "SMITH/JOHN" becomes "SMITH, JOHN" and "John Q Smith"
// becomes "Smith, John Q". A name that has a comma, or is a single word, comes back only trimmed.
std::string surname_first(const std::string& name) {
  const std::string whole = trimmed(name);
  if (const auto slash = whole.find('/'); slash != std::string::npos)
    return trimmed(whole.substr(0, slash)) + ", " + trimmed(whole.substr(slash + 1));
  const auto last_blank = whole.find_last_of(' ');
  if (whole.find(',') != std::string::npos || last_blank == std::string::npos) return whole;
  return whole.substr(last_blank + 1) + ", " + trimmed(whole.substr(0, last_blank));
}

std::vector<LedesInvoice> final_run_invoices(const std::string& data_prefix, const std::string& date,
                                             const MenuCommon& settings) {
  const Files files(data_prefix);
  std::vector<Client> clients;
  // Record numbers start at 1, so the count itself is the last valid record.
  for (long long record = 1; record <= files.clients.count_from_length(); ++record) {
    Client client = read_client(files.clients, record);
    if (!client.is_deleted() && client.update_status == date) clients.push_back(std::move(client));
  }
  // The file's record order need not follow the client numbers; the invoices take their order from
  // this sort.
  std::sort(clients.begin(), clients.end(), [](const Client& a, const Client& b) { return a.client_no < b.client_no; });
  const InvoiceBuilder builder(files, settings);
  std::vector<LedesInvoice> invoices;
  for (const Client& client : clients)
    if (LedesInvoice invoice = builder.invoice(client); !invoice.items.empty()) invoices.push_back(std::move(invoice));
  return invoices;
}

}  // namespace bw
