// Aged receivables through CALCAR, client by client in number order.
#include "tools/aging_report.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "aging/client_aging.h"
#include "data/client_chains.h"
#include "data/client_number.h"
#include "data/io_error.h"
#include "data/ledger_file.h"
#include "data/picture.h"
#include "data/text.h"
#include "shared/cp437.h"
#include "shared/dates.h"
#include "shared/menu_common.h"
#include "tools/families.h"
#include "tools/json_text.h"
#include "tools/record_shape.h"

namespace bw {
namespace {

struct ClientResult {
  Client client;
  ClientAging aging;
};

// The scratch copy, and empty stand-ins for missing files, are files of the temporary
// folder (so that no station's work file is touched) that lose their names as soon as they
// are open: however the run ends, a signal or a kill included, nothing is left behind.
RecordFile scratch_file(int record_length) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bwdata-aging-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw IoError(errno, "create " + pattern);
  ::close(fd);
  RecordFile file(pattern, record_length);
  ::unlink(pattern.c_str());
  return file;
}

// A file the calculation reads, opened without creating it: a missing one reads as empty.
RecordFile open_or_empty(const std::string& path, int record_length) {
  if (std::filesystem::is_regular_file(path)) return open_existing(path, record_length, Access::ReadOnly);
  return scratch_file(record_length);
}

// The client files, read only; a missing index reads as empty while the master holds no
// client, and is an error otherwise (the clients could not be found).
ClientFiles open_client_files(const std::string& prefix) {
  RecordFile master(prefix + "k7client.dta", Client::kLength, Access::ReadOnly);
  auto index = [&](const char* name) {
    const std::string path = prefix + name;
    if (!std::filesystem::is_regular_file(path) && master.count_from_length() > 0)
      throw IoError(ENOENT, "open " + path, "missing next to a client master that holds records");
    return open_or_empty(path, kIndexRecordLength);
  };
  RecordFile number_index = index("k7client.key");
  require_client_count(number_index, master);
  RecordFile name_index = index("k7name.key");
  return ClientFiles{std::move(master), std::move(number_index), std::move(name_index)};
}

// As stored (104001) or as typed with the matter after the point (104.001); more matter
// digits than the format has would round to some other matter, so they are refused.
ClientNumber client_number(const std::string& text, ClientNumberFormat format) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos || text.find('.') != text.rfind('.'))
    throw std::invalid_argument("the client number \"" + text + "\" is not a number");
  if (text.find('.') == std::string::npos) return ClientNumber(parse_number(text));
  const std::optional<ClientNumber> typed = ClientNumber::parse(text, format);
  if (!typed)
    throw std::invalid_argument(
        fmt::format("the client number \"{}\" has more than {} matter digits", text, format.matter));
  return *typed;
}

struct Column {
  int bucket;  // 0-5 for buckets 1-6
  std::string label;
};

// Bucket k holds the ages up to limit k when that limit is in use, and the bucket after
// the last limit in use holds the rest; the buckets of unused limits stay empty and get no
// column, unless some client has an amount in one.
std::vector<Column> bucket_columns(const AgingLimits& limits, const std::vector<ClientResult>& results) {
  std::vector<Column> columns;
  int previous = -1;
  for (int k = 1; k <= 5; ++k) {
    if (limits[k] <= 0) continue;
    columns.push_back({k - 1, fmt::format("{}-{}", previous + 1, limits[k])});
    previous = limits[k];
  }
  const int rest = columns.empty() ? 0 : columns.back().bucket + 1;
  columns.push_back({rest, previous < 0 ? "ALL" : fmt::format("OVER {}", previous)});
  for (int b = 0; b < 6; ++b) {
    bool shown = std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.bucket == b; });
    bool used = std::any_of(results.begin(), results.end(), [&](const ClientResult& r) {
      const auto& cells = r.aging.aging_grid[static_cast<std::size_t>(b)];
      return std::any_of(cells.begin(), cells.end(), [](double cell) { return cell != 0; });
    });
    if (!shown && used) columns.push_back({b, fmt::format("BUCKET {}", b + 1)});
  }
  std::sort(columns.begin(), columns.end(), [](const Column& x, const Column& y) { return x.bucket < y.bucket; });
  return columns;
}

// An amount of cents in a report column of `width`.
std::string amount(double cents, int width) { return format_stored(cents, {.size = {width, 2}}); }

void write_report(const std::vector<ClientResult>& results, const MenuCommon& settings, const AgingLimits& limits,
                  const std::string& date, std::ostream& out) {
  const std::vector<Column> columns = bucket_columns(limits, results);
  out << fmt::format("AGED ACCOUNTS RECEIVABLE AS OF {}/{}/{}\n\n", date.substr(0, 2), date.substr(2, 2), date.substr(4, 2));
  const ClientNumberFormat format = settings.client_number_format;
  int width = std::max(format.width, 6);
  std::string line = fmt::format("{:<{}}  {:<28}", "CLIENT", width, "NAME");
  for (const Column& c : columns) line += fmt::format("{:>12}", c.label);
  out << line << fmt::format("{:>13}\n", "TOTAL");
  std::vector<double> totals(columns.size() + 1, 0);
  for (const auto& r : results) {
    // The name is padded as stored bytes, one column each, and shown as the PC shows them.
    const std::string name = fit_left(trimmed_right(r.client.name), 28);
    line = fmt::format("{}  {}", ClientNumber(r.client.client_no).printed(format, width), cp437_to_utf8(name));
    double sum = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      double bucket = 0;
      for (double cell : r.aging.aging_grid[static_cast<std::size_t>(columns[i].bucket)]) bucket += cell;
      line += amount(bucket, 12);
      totals[i] += bucket;
      sum += bucket;
    }
    totals.back() += sum;
    out << line << amount(sum, 13) << "\n";
  }
  line = fmt::format("{:<{}}  {:<28}", "TOTAL", width, fmt::format("{} CLIENTS", results.size()));
  for (std::size_t i = 0; i < columns.size(); ++i) line += amount(totals[i], 12);
  out << line << amount(totals.back(), 13) << "\n";
}

void write_json(const std::vector<ClientResult>& results, std::ostream& out) {
  for (const auto& r : results) {
    Json o;
    o["client_no"] = number_json(r.client.client_no);
    o["name"] = bytes_to_utf8(trimmed_right(r.client.name));
    for (const auto& [name, value] : named_outputs(r.aging))
      std::visit([&, name = name](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
          o[name] = number_json(v);
        else
          o[name] = v;
      }, value);
    Json grid = Json::array();
    for (const auto& row : r.aging.aging_grid) {
      Json cells = Json::array();
      for (double cell : row) cells.push_back(number_json(cell));
      grid.push_back(std::move(cells));
    }
    o["aging_grid"] = std::move(grid);
    out << o.dump() << '\n';
  }
}

}  // namespace

void write_aging(const AgingRequest& request, std::ostream& out) {
  // Refused before any file is read: a month 13 or an April 31 would be aged as another day.
  if (!is_calendar_date(request.date))
    throw std::invalid_argument("the aging date \"" + request.date + "\" is not MMDDYY");
  MenuCommon settings = request.settings_path.empty() ? MenuCommon{} : MenuCommon::load_settings(request.settings_path);
  AgingSettings aging_settings{settings.aging_limits, settings.tax_rates};

  std::string prefix = directory_prefix(request.data_dir);
  if (!std::filesystem::is_regular_file(prefix + "k7client.dta"))
    throw IoError(ENOENT, "open " + prefix + "k7client.dta", "no client master");
  ClientFiles clients = open_client_files(prefix);
  RecordFile work = scratch_file(kLedgerEntryLength);
  RecordFile ledger = open_or_empty(prefix + "k7ledger.dta", kLedgerEntryLength);
  RecordFile exp = open_or_empty(prefix + "k7exp.dta", find_family("exp")->data.length);

  std::vector<long long> records;
  if (!request.client.empty()) {
    const ClientNumber target = client_number(request.client, settings.client_number_format);
    NumberSearch found = find_by_number(clients, target.stored(), settings.client_number_format.matter);
    if (!found.found) throw std::invalid_argument("client " + request.client + " is not on file");
    records.push_back(found.record);
  } else {
    records = chain_records(clients);
  }
  std::vector<ClientResult> results;
  for (long long rec : records) {
    Client c = read_client(clients.master, rec);
    // A missing file reads as empty only while no chain of the client leads into it.
    for (const auto& [file, first] : {std::pair{"k7ledger.dta", c.ledger_first}, std::pair{"k7exp.dta", c.exp_first}})
      if (first != 0 && !std::filesystem::is_regular_file(prefix + file))
        throw IoError(ENOENT, "open " + prefix + file,
                      "client " + ClientNumber(c.client_no).printed(settings.client_number_format) + " links into it");
    results.push_back({c, age_client(c, aging_settings, request.date, ledger, work, exp)});
  }
  if (request.json)
    write_json(results, out);
  else
    write_report(results, settings, aging_settings.aging_limits, request.date, out);
}

}  // namespace bw
