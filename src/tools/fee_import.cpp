// Importing time entries: the columns found by name, every row checked, then all entered.
#include "tools/fee_import.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "data/client_chains.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/fee_file.h"
#include "data/io_error.h"
#include "data/money.h"
#include "data/picture.h"
#include "data/record.h"
#include "data/text.h"
#include "data/transaction_entry.h"
#include "entry/fee_rules.h"
#include "shared/cp437.h"
#include "shared/dates.h"
#include "shared/menu_common.h"
#include "shared/network_lock.h"
#include "tools/client_argument.h"
#include "tools/csv_reader.h"
#include "tools/families.h"

namespace bw {

namespace {

// Turns the rows of a CSV file into fee entries in two passes, so that a bad row stops the import
// before the first write. import_fees reads the CSV, opens the files through Importer and, unless
// it is a dry run, holds the update lock across both passes. Importer::check maps the header names
// to columns, then has check_row build a PlannedFee from each row, collecting the BadValue
// exceptions into one message. Importer::enter appends the planned entries, and the listing is
// printed last. These enumerators index both the name table and the importer's column map.
enum Column { kClient, kTimekeeper, kDate, kHours, kDescription, kCode, kCategory, kAmount, kColumns };
// Must stay in the order of Column, which indexes it; the names are also the ones error messages
// show.
constexpr const char* kColumnNames[kColumns] = {"client", "timekeeper", "date", "hours",
                                                "description", "code", "category", "amount"};
// The first five enumerators are the required ones, so a new required column belongs before kCode
// and a new optional one after kDescription.
constexpr int kRequiredColumns = 5;
constexpr std::size_t kLineWidth = 50;

// A value of a row that cannot be entered: its column says which.
struct BadValue {
  Column column;
  // Worded to follow the quoted value, as in "abc" is not an amount.
  std::string reason;
};

// A row that passed every check, ready to append. The row number is kept for the listing and for
// errors while writing; the lines are already in the files' character set.
struct PlannedFee {
  long long row = 0;
  long long client_record = 0;
  FeeTransaction fee;
  std::vector<std::string> lines;
};

// A decimal with at most `decimals` decimals ("-12.5"), in units of the last one.
std::optional<long long> decimal_units(std::string text, int decimals) {
  const bool negative = text.starts_with('-');
  // The sign goes first so that the rest can be tested as plain digits; it is put back on the
  // result.
  if (negative) text.erase(0, 1);
  const auto point = text.find('.');
  const std::string whole = text.substr(0, point), part = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
  // One side of the point may be empty, so ".5" and "5." pass and "." does not. Extra decimals are
  // refused, not rounded: "1.255" fails with two. A second point fails the digit test on the part
  // after the first.
  if ((whole.empty() && part.empty()) || !digits(whole) || !digits(part) || part.size() > static_cast<std::size_t>(decimals) ||
      whole.size() > 9)
    return std::nullopt;
  // With two decimals "-12.5" arrives here as "12.5", gives 1250 and is returned as -1250.
  const long long units = typed_units(text, decimals);
  return negative ? -units : units;
}

// Hours as a decimal (1.25) or as hours and minutes (1:15), in hundredths.
std::optional<long long> hours_units(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return decimal_units(text, 2);
  const std::string h = text.substr(0, colon), m = text.substr(colon + 1);
  // The digit tests come before std::stoi, which throws on text that starts with no number. The
  // hours part is required, so a quarter hour is "0:15". A minus sign is refused here, though the
  // decimal form takes one.
  if (h.empty() || m.size() != 2 || h.find_first_not_of("0123456789") != std::string::npos ||
      m.find_first_not_of("0123456789") != std::string::npos || std::stoi(m) > 59 || h.size() > 4)
    return std::nullopt;
  // Minutes become hundredths of an hour, rounded: 1:15 gives 100 + 25 = 125, and 1:20 gives 100 +
  // 33 = 133.
  return std::stoll(h) * 100 + static_cast<long long>(round_half_up(std::stoi(m) * 100.0 / 60));
}

// MM/DD/YY, MM/DD/YYYY (months and days of one digit too), YYYY-MM-DD or MMDDYY, as MMDDYY.
std::optional<std::string> date_mmddyy(const std::string& text) {
  int month = 0, day = 0, year = 0;
  std::size_t read = 0;
  // Accepts digits only, of a length between min and max, and leaves that length in read. The last
  // call is for the year, so read then tells a two-digit year from a four-digit one.
  auto number = [&](const std::string& t, int& value, std::size_t min, std::size_t max) {
    if (t.size() < min || t.size() > max || t.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(t);
    read = t.size();
    return true;
  };
  std::string year_text;
  const auto slash = text.find('/'), dash = text.find('-');
  if (slash != std::string::npos) {
    const auto second = text.find('/', slash + 1);
    if (second == std::string::npos || !number(text.substr(0, slash), month, 1, 2) ||
        !number(text.substr(slash + 1, second - slash - 1), day, 1, 2))
      return std::nullopt;
    year_text = text.substr(second + 1);
  } else if (dash != std::string::npos) {
    const auto second = text.find('-', dash + 1);
    // The dash positions are tested first; with the second dash at 7 the text is long enough for
    // both substr calls.
    if (dash != 4 || second != 7 || !number(text.substr(5, 2), month, 2, 2) || !number(text.substr(8), day, 2, 2))
      return std::nullopt;
    year_text = text.substr(0, 4);
  } else {
    // The length is tested before the day is cut out, so a shorter text never reaches that substr.
    if (!number(text.substr(0, std::min<std::size_t>(text.size(), 2)), month, 2, 2) || text.size() != 6 ||
        !number(text.substr(2, 2), day, 2, 2))
      return std::nullopt;
    year_text = text.substr(4);
  }
  // Two to four digits get through number, so three have to be refused separately.
  if (!number(year_text, year, 2, 4) || read == 3) return std::nullopt;
  if (read == 4) {
    // Two-digit years stand for 1970-2069.
    if (year < 1970 || year > 2069) return std::nullopt;
    // Within 1970-2069 the last two digits still name one year: 1999 becomes 99 and 2024 becomes
    // 24.
    year %= 100;
  }
  const std::string mmddyy = fmt::format("{:02}{:02}{:02}", month, day, year);
  // The parts have only been checked as numbers so far; this is where 02/30/2024, by now "023024",
  // is refused.
  if (!is_calendar_date(mmddyy)) return std::nullopt;
  return mmddyy;
}

// The description in the files' character set, in lines of 50 broken at blanks.
std::vector<std::string> description_lines_of(const std::string& text) {
  std::string bytes;
  for (std::size_t pos = 0; pos < text.size();) {
    // next_utf8 moves pos on, which is why the loop has no step of its own.
    const std::optional<char32_t> ch = next_utf8(text, pos);
    const std::optional<unsigned char> byte = ch ? unicode_to_cp437(*ch) : std::nullopt;
    // Malformed UTF-8, a character without a code page 437 byte and a control character all end
    // here. A line break inside a quoted field therefore refuses the row.
    if (!byte || *byte < 32) throw BadValue{kDescription, "holds a character the files cannot keep"};
    bytes += static_cast<char>(*byte);
  }
  std::vector<std::string> lines;
  std::string rest = trimmed(bytes);
  while (!rest.empty()) {
    // The search starts at index 50, one past the line, so words that fill exactly 50 characters
    // before a blank stay together. If the last blank is at 47, the line gets 47 characters.
    std::size_t cut = rest.size() <= kLineWidth ? rest.size() : rest.rfind(' ', kLineWidth);
    // A run of more than 50 characters without a blank is cut at 50. A cut of 0 would leave the
    // rest unshortened and the loop without an end.
    if (cut == std::string::npos || cut == 0) cut = kLineWidth;
    lines.push_back(trimmed_right(rest.substr(0, cut)));
    // Trimming drops the blanks at the break, so the next line starts with a word. Empty text
    // yields no lines at all.
    rest = trimmed(rest.substr(cut));
  }
  return lines;
}

// Keeps the client, timekeeper and category files open while rows are checked and entered. check
// has to run first: it fills the column map that check_row reads, and its result is what enter
// writes.
class Importer {
 public:
  // The caller's access applies to the client files, which enter writes through; the timekeeper
  // and category tables are only read.
  Importer(const FeeImportRequest& request, const MenuCommon& settings, Access access)
      : request_(request), settings_(settings), prefix_(directory_prefix(request.data_dir)),
        clients_{open_existing(prefix_ + "k7client.dta", Client::kLength, access),
                 open_existing(prefix_ + "k7client.key", kIndexRecordLength, access),
                 open_existing(prefix_ + "k7name.key", kIndexRecordLength, access)},
        empl_(open_existing(prefix_ + "k7empl.dta", Timekeeper::kLength, Access::ReadOnly)),
        cat_(open_existing(prefix_ + "k7cat.dta", Category::kLength, Access::ReadOnly)) {}

  std::vector<PlannedFee> check(const std::vector<CsvRow>& rows);
  void enter(std::vector<PlannedFee>& planned);

 private:
  // Throws BadValue at the first value it cannot accept, so a row reports one problem at a time.
  PlannedFee check_row(const std::vector<std::string>& values);
  long long timekeeper(const std::string& text);

  // Both are references, so the request and the settings must outlive the importer.
  const FeeImportRequest& request_;
  const MenuCommon& settings_;
  // Declared ahead of the files because members are initialised in declaration order and the file
  // paths start with it.
  std::string prefix_;
  ClientFiles clients_;
  RecordFile empl_, cat_;
  std::array<int, kColumns> at_{};  // the file's column of each, 0 when it has none
};

long long Importer::timekeeper(const std::string& text) {
  // Digits are taken as a timekeeper number, other text as initials.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    const long long n = std::stoll(text.substr(0, 4));
    if (!timekeeper_in_use(empl_, n, settings_.timekeepers)) throw BadValue{kTimekeeper, "is no timekeeper in use"};
    return n;
  }
  // Timekeepers are numbered from 1, so 0 can stand for none found yet.
  long long found = 0;
  for (long long n = 1; n <= settings_.timekeepers; ++n) {
    const auto t = timekeeper_in_use(empl_, n, settings_.timekeepers);
    if (!t || upper_cased(trimmed(t->initials)) != upper_cased(text)) continue;
    // The scan goes on after a match to catch shared initials: if 3 and 7 have the same, the row
    // is refused instead of going to 3.
    if (found != 0) throw BadValue{kTimekeeper, fmt::format("are the initials of timekeepers {} and {}", found, n)};
    found = n;
  }
  if (found == 0) throw BadValue{kTimekeeper, "are the initials of no timekeeper in use"};
  return found;
}

PlannedFee Importer::check_row(const std::vector<std::string>& values) {
  // An optional column the file lacks reads as an empty cell, so the code below handles both cases
  // alike. The map counts from 1, hence the subtraction; check has already matched the row's field
  // count to the header's.
  auto value = [&](Column c) { return at_[c] == 0 ? std::string() : trimmed(values[static_cast<std::size_t>(at_[c] - 1)]); };
  PlannedFee planned;
  FeeTransaction& f = planned.fee;
  f = blank_record<FeeTransaction>();

  ClientNumber number;
  try {
    number = client_number_argument(value(kClient), settings_.client_number_format);
  } catch (const std::invalid_argument&) {
    // Turned into a BadValue so that check can name the row and go on to the next one.
    throw BadValue{kClient, "is not a client number"};
  }
  const NumberSearch search = find_by_number(clients_, number.stored(), settings_.client_number_format.matter);
  // The record is read only if the search found one; a deleted client counts as not on file.
  if (!search.found || read_client(clients_.master, search.record).is_deleted())
    throw BadValue{kClient, "is no client on file"};
  planned.client_record = search.record;
  const Client client = read_client(clients_.master, search.record);

  const long long tk = timekeeper(value(kTimekeeper));
  const std::optional<std::string> date = date_mmddyy(value(kDate));
  if (!date) throw BadValue{kDate, "is not a date (MM/DD/YYYY, YYYY-MM-DD or MMDDYY)"};
  const std::optional<long long> units = hours_units(value(kHours));
  if (!units) throw BadValue{kHours, "is not a number of hours (1.25 or 1:15)"};

  long long code = 0;
  // Empty means code 0. The length test comes before std::stoll, so a long run of digits cannot
  // overflow it.
  if (const std::string text = value(kCode); !text.empty()) {
    if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3 ||
        std::stoll(text) > settings_.transaction_codes)
      throw BadValue{kCode, fmt::format("is not a transaction code (0 to {})", settings_.transaction_codes)};
    code = std::stoll(text);
  }
  // The client's own category applies unless the row names one.
  std::string category = client.category;
  if (const std::string text = value(kCategory); !text.empty()) {
    if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3 ||
        !category_in_use(cat_, std::stoll(text), settings_.categories))
      throw BadValue{kCategory, "is no category in use"};
    // Padded to three digits: 7 becomes "007".
    category = right_aligned(std::stoll(text), 3, '0');
  }
  planned.lines = description_lines_of(value(kDescription));
  // An entry needs something to say what it was for: text, or a code other than 0.
  if (planned.lines.empty() && code == 0) throw BadValue{kDescription, "is empty and the row has no code"};

  // timekeeper returned only the number; the record is fetched for its level, which picks the
  // rate, and for the initials in the message below.
  const auto t = timekeeper_in_use(empl_, tk, settings_.timekeepers);
  f.rate = offered_rate(client, static_cast<int>(parse_number(t->level)));
  // Kept in hundredths, so 1.25 hours is 125.
  f.units = static_cast<double>(*units);
  // An amount in the row overrides the calculation, while the rate is still stored beside it.
  // Without one, a rate of 0 is refused unless the client bills a flat amount.
  if (const std::string text = value(kAmount); !text.empty()) {
    const std::optional<long long> amount = decimal_units(text, 2);
    if (!amount) throw BadValue{kAmount, "is not an amount"};
    f.amount = static_cast<double>(*amount);
  } else if (f.rate == 0 && !bills_flat_amount(client)) {
    throw BadValue{kAmount, fmt::format("is needed: there is no rate for {} at client {}", trimmed(t->initials),
                                        trimmed(number.shown(settings_.client_number_format)))};
  } else {
    f.amount = fee_amount(client, f.units, f.rate);
  }
  // Taken from the client record, not from the text in the row.
  f.client_no = client.client_no;
  f.tk_no = right_aligned(tk, 3, '0');
  f.tr_date = *date;
  f.tcode = right_aligned(code, 3, '0');
  f.entry_kind = "0";
  f.fee_status = "P";
  f.tax_code = client.opt_fee_tax;
  f.category = category;
  return planned;
}

std::vector<PlannedFee> Importer::check(const std::vector<CsvRow>& rows) {
  if (rows.empty()) throw std::runtime_error(request_.file + ": no header row");
  const CsvRow& header = rows.front();
  // Names match regardless of case and surrounding blanks, and columns with other names are
  // ignored. Header errors throw at once, since no row can be read without the map.
  for (std::size_t k = 0; k < header.fields.size(); ++k) {
    const std::string name = upper_cased(trimmed(header.fields[k]));
    for (int c = 0; c < kColumns; ++c)
      if (name == upper_cased(kColumnNames[c])) {
        if (at_[c] != 0) throw std::runtime_error(fmt::format("{}: row 1: two columns are named {}", request_.file, kColumnNames[c]));
        // Stored from 1 because 0 marks a column the file does not have.
        at_[c] = static_cast<int>(k) + 1;
      }
  }
  for (int c = 0; c < kRequiredColumns; ++c)
    if (at_[c] == 0) throw std::runtime_error(fmt::format("{}: row 1: no column named {}", request_.file, kColumnNames[c]));

  std::vector<PlannedFee> planned;
  std::vector<std::string> problems;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // check_row indexes the fields by header position, so a row of another length must not reach
    // it.
    if (row.fields.size() != header.fields.size()) {
      problems.push_back(fmt::format("{}: row {}: {} fields where the header has {}", request_.file, row.number,
                                     row.fields.size(), header.fields.size()));
      continue;
    }
    try {
      planned.push_back(check_row(row.fields));
      planned.back().row = row.number;
    } catch (const BadValue& bad) {
      const int column = at_[bad.column];
      // There is no cell to quote here, as when the amount is needed but the file has no such
      // column.
      if (column == 0)  // an optional column the file does not have
        problems.push_back(fmt::format("{}: row {} ({}): {}", request_.file, row.number, kColumnNames[bad.column], bad.reason));
      else
        problems.push_back(fmt::format("{}: row {}, column {} ({}): \"{}\" {}", request_.file, row.number, column,
                                       kColumnNames[bad.column], trimmed(row.fields[static_cast<std::size_t>(column - 1)]),
                                       bad.reason));
    }
  }
  // One problem is enough to refuse the whole file, but the message lists them all so they can be
  // corrected together.
  if (!problems.empty()) {
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : "\n") + p;
    throw std::runtime_error(text + "\nnothing was imported");
  }
  return planned;
}

void Importer::enter(std::vector<PlannedFee>& planned) {
  // The fee files are opened only here, so a dry run never touches them.
  RecordFile fees(prefix_ + "k7fee.dta", FeeTransaction::kLength);
  RecordFile descriptions(prefix_ + "k7fdesc1.dta", DescriptionLine::kLength);
  EntryFiles files{clients_.master, fees, descriptions};
  // Entries go in file order; a result of 0 from append_transaction is reported as the client
  // being gone.
  for (PlannedFee& p : planned)
    if (append_transaction(files, p.client_record, p.fee, p.lines) == 0)
      throw std::runtime_error(fmt::format("{}: row {}: the client is no longer on file", request_.file, p.row));
}

// Shows hours, rate and amount as a product, though an amount given in the row need not equal it.
// Only the first description line is shown, converted back to UTF-8.
std::string listed(const PlannedFee& p, ClientNumberFormat format) {
  const FeeTransaction& f = p.fee;
  return fmt::format("row {:>4}: {:>12} {} {} code {} cat {} {:>8} h x {:>8} = {:>11}  {}", p.row,
                     trimmed(ClientNumber(f.client_no).shown(format)), f.tk_no, DateParts::from_mmddyy(f.tr_date).display(),
                     f.tcode, f.category, format_stored(f.units, {.size = {8, 2}}), format_stored(f.rate, {.size = {8, 2}}),
                     format_stored(f.amount, {.size = {11, 2}}), cp437_to_utf8(p.lines.empty() ? "" : p.lines.front()));
}

}  // namespace

void import_fees(const FeeImportRequest& request, std::ostream& out) {
  std::ifstream in(request.file, std::ios::binary);
  if (!in) throw IoError(errno, "open " + request.file);
  std::vector<CsvRow> rows;
  // The whole CSV is parsed before a data file is opened, so a malformed one leaves the data
  // directory alone.
  try {
    rows = read_csv(in);
  } catch (const CsvError& error) {
    throw std::runtime_error(request.file + ": " + error.what() + "\nnothing was imported");
  }
  const MenuCommon settings = request.settings_path.empty() ? MenuCommon{} : MenuCommon::load_settings(request.settings_path);
  const std::string prefix = directory_prefix(request.data_dir);
  // Declared outside the block because the listing is printed after the lock is released and the
  // files are closed.
  std::vector<PlannedFee> planned;
  double hours = 0, amount = 0;
  {
    Importer importer(request, settings, request.dry_run ? Access::ReadOnly : Access::ReadWrite);
    // Lock 1 as on a network, whatever the installation's kind: stations may be entering
    // fees. The rows are checked under it, so no client leaves between check and write.
    std::optional<ScopedLock> lock;
    // The optional lets a dry run go without the lock; it also has the client files open for
    // reading only.
    if (!request.dry_run) lock.emplace(kUpdateLock, 1, prefix);
    planned = importer.check(rows);
    if (!request.dry_run) importer.enter(planned);
  }
  for (const PlannedFee& p : planned) {
    out << listed(p, settings.client_number_format) << '\n';
    // Sums stay in hundredths until shown: 125 and 50 print as 1.75.
    hours += p.fee.units;
    amount += p.fee.amount;
  }
  out << fmt::format("{} fee entries, {} hours, {}: {}\n", planned.size(), trimmed(format_stored(hours, {.size = {0, 2}})),
                     trimmed(format_stored(amount, {.size = {0, 2}})),
                     request.dry_run ? "a dry run, nothing was written" : "entered");
}

}  // namespace bw
