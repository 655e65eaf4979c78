// Aged receivables through CALCAR, client by client in number order.
#include "tools/aging_report.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <tuple>
#include <cerrno>
#include <optional>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "aging/client_aging.h"
#include "data/client_chains.h"
#include "data/client_number.h"
#include "data/expense_file.h"
#include "data/io_error.h"
#include "data/ledger_file.h"
#include "data/picture.h"
#include "data/text.h"
#include "shared/cp437.h"
#include "shared/dates.h"
#include "shared/menu_common.h"
#include "tools/client_argument.h"
#include "tools/families.h"
#include "tools/json_text.h"
#include "tools/record_shape.h"

namespace bw {
namespace {

// The report's spool is a file of the temporary folder (so that no station's work file is
// touched) that loses its name as soon as it is open: however the run ends, a signal or a
// kill included, nothing is left behind.
RecordFile scratch_file(int record_length) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bwdata-aging-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw IoError(errno, "create " + pattern);
  ::close(fd);
  RecordFile file(pattern, record_length);
  ::unlink(pattern.c_str());
  return file;
}

// A file the calculation reads, opened without creating it: a missing one reads as empty,
// as the null device does.
RecordFile open_or_empty(const std::string& path, int record_length) {
  if (std::filesystem::is_regular_file(path)) return open_existing(path, record_length, Access::ReadOnly);
  return RecordFile("/dev/null", record_length, Access::ReadOnly);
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

struct Column {
  int bucket;  // 0-5 for buckets 1-6
  std::string label;
};

// Bucket k holds the ages up to limit k when that limit is in use, and the bucket after
// the last limit in use holds the rest; the buckets of unused limits stay empty and get no
// column, unless some client has an amount in one.
std::vector<Column> bucket_columns(const AgingLimits& limits, const std::array<bool, 6>& used) {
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
    if (!shown && used[static_cast<std::size_t>(b)]) columns.push_back({b, fmt::format("BUCKET {}", b + 1)});
  }
  std::sort(columns.begin(), columns.end(), [](const Column& x, const Column& y) { return x.bucket < y.bucket; });
  return columns;
}

// Stored bytes as the PC shows them; printable ASCII, as most names are, shows as it is.
void append_shown(std::string& text, std::string_view bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    text += bytes;
  else
    text += cp437_to_utf8(bytes);
}

// An amount of cents in a report column of `width`, put in place at the end of the line; a
// figure wider than the column (stars where it is put in place) widens it, as printed amounts do.
void append_amount(std::string& text, double cents, int width) {
  const std::size_t at = text.size();
  text.resize(at + static_cast<std::size_t>(width));
  picture_number_into(text.data() + at, cents, width, 2);
  if (text[at] != '*') return;
  text.resize(at);
  text += format_stored(cents, {.size = {width, 2}});
}

// One client's line of the report as it waits in the spool: its number, its name as
// printed, and the sum of each bucket.
struct ReportRow {
  double client_no = 0;
  std::array<char, 28> name{};
  std::array<double, 6> buckets{};
};

// The report's rows wait in a scratch file until the columns are known (a
// bucket of no limit gets one only when some client has an amount there), so the report's
// memory stays the same however many clients there are.
class ReportSpool {
 public:
  ReportSpool() : file_(scratch_file(sizeof(ReportRow))) { file_.read_in_blocks(); }

  void add(const ClientView& client, const ClientAging& aging) {
    ReportRow row;
    row.client_no = client.client_no();
    const std::string_view name = client.name().substr(0, row.name.size());  // cut or padded with blanks
    row.name.fill(' ');
    std::copy(name.begin(), name.end(), row.name.begin());
    for (std::size_t b = 0; b < 6; ++b) {
      const auto& cells = aging.aging_grid[b];
      for (double cell : cells) row.buckets[b] += cell;
      used_[b] = used_[b] || std::any_of(cells.begin(), cells.end(), [](double cell) { return cell != 0; });
    }
    std::memcpy(batch_.data() + waiting_ * sizeof(ReportRow), &row, sizeof row);
    if (++waiting_ == kBatch) flush();
  }
  void flush() {
    if (waiting_ == 0) return;
    file_.write_run(rows_ + 1, Record({batch_.begin(), batch_.begin() + static_cast<std::ptrdiff_t>(waiting_ * sizeof(ReportRow))}));
    rows_ += static_cast<long long>(waiting_);
    waiting_ = 0;
  }
  long long rows() const { return rows_; }
  ReportRow row(long long n) {
    ReportRow row;
    file_.read(n, read_);
    std::memcpy(&row, read_.data(), sizeof row);
    return row;
  }
  const std::array<bool, 6>& used() const { return used_; }

 private:
  static constexpr std::size_t kBatch = 1024;
  RecordFile file_;
  Record read_;
  std::vector<std::uint8_t> batch_ = std::vector<std::uint8_t>(kBatch * sizeof(ReportRow));
  std::size_t waiting_ = 0;
  long long rows_ = 0;
  std::array<bool, 6> used_{};
};

// Lines gathered in memory and written to the stream in large pieces; the whole lines
// gathered when the report stops on an error are written too.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::ostream& out) : out_(out) { text_.reserve(kPiece + 4096); }
  ~OutputBuffer() { write(); }
  std::string& text() { return text_; }
  void line_done() {
    whole_ = text_.size();
    if (whole_ >= kPiece) write();
  }

 private:
  void write() {
    out_.write(text_.data(), static_cast<std::streamsize>(whole_));
    text_.clear();
    whole_ = 0;
  }
  static constexpr std::size_t kPiece = 1 << 16;
  std::ostream& out_;
  std::string text_;
  std::size_t whole_ = 0;
};

void write_report(ReportSpool& spool, const MenuCommon& settings, const AgingLimits& limits, const std::string& date,
                  OutputBuffer& out) {
  spool.flush();
  const std::vector<Column> columns = bucket_columns(limits, spool.used());
  std::string& text = out.text();
  text += fmt::format("AGED ACCOUNTS RECEIVABLE AS OF {}/{}/{}\n\n", date.substr(0, 2), date.substr(2, 2), date.substr(4, 2));
  const ClientNumberFormat format = settings.client_number_format;
  int width = std::max(format.width, 6);
  text += fmt::format("{:<{}}  {:<28}", "CLIENT", width, "NAME");
  for (const Column& c : columns) text += fmt::format("{:>12}", c.label);
  text += fmt::format("{:>13}\n", "TOTAL");
  out.line_done();
  std::vector<double> totals(columns.size() + 1, 0);
  for (long long n = 1; n <= spool.rows(); ++n) {
    const ReportRow r = spool.row(n);
    // The name is padded as stored bytes, one column each, and shown as the PC shows them.
    text += ClientNumber(r.client_no).printed(format, width);
    text += "  ";
    append_shown(text, std::string_view(r.name.data(), r.name.size()));
    double sum = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const double bucket = r.buckets[static_cast<std::size_t>(columns[i].bucket)];
      append_amount(text, bucket, 12);
      totals[i] += bucket;
      sum += bucket;
    }
    totals.back() += sum;
    append_amount(text, sum, 13);
    text += '\n';
    out.line_done();
  }
  text += fmt::format("{:<{}}  {:<28}", "TOTAL", width, fmt::format("{} CLIENTS", spool.rows()));
  for (std::size_t i = 0; i < columns.size(); ++i) append_amount(text, totals[i], 12);
  append_amount(text, totals.back(), 13);
  text += '\n';
  out.line_done();
}

// A line made in room of its own and added to the text in one piece, so that each of its
// many short pieces costs one copy. Numbers and texts are written as the JSON helpers write
// them; a whole number, as most figures are, at once.
class JsonLine {
 public:
  // A text of at most kShort bytes kept in kShort bytes of room: it goes into the line as one
  // block of that size, without a call (the bytes after it are written over by what follows).
  static constexpr std::size_t kShort = 32;
  struct ShortText {
    std::array<char, kShort> bytes{};
    std::size_t size = 0;
  };
  static ShortText short_text(std::string_view text) {
    if (text.size() > kShort) throw std::logic_error("a JSON piece longer than " + std::to_string(kShort));
    ShortText made;
    std::copy(text.begin(), text.end(), made.bytes.begin());
    made.size = text.size();
    return made;
  }

  explicit JsonLine(std::string& text) : text_(text) {}
  JsonLine(const JsonLine&) = delete;
  JsonLine& operator=(const JsonLine&) = delete;
  void piece(std::string_view text) {
    if (text.size() > line_.size() - used_) done();
    if (text.size() > line_.size()) {
      text_ += text;
      return;
    }
    std::memcpy(line_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void piece(const ShortText& text) { block(text.bytes.data(), text.size); }
  void number(double value) {
    static const ShortText zero = short_text("0");
    if (value == 0) return piece(zero);  // either sign
    if (std::fabs(value) < 1e15 && static_cast<double>(static_cast<long long>(value)) == value) {
      // The digits (at most 16 bytes with the sign) straight into the line.
      if (line_.size() - used_ < kShort) done();
      const char* end = fmt::format_to(line_.data() + used_, FMT_COMPILE("{}"), static_cast<long long>(value));
      used_ = static_cast<std::size_t>(end - line_.data());
      return;
    }
    written_.clear();
    append_number_json_text(written_, value);
    piece(written_);
  }
  void bytes(std::string_view stored) {
    written_.clear();
    append_json_bytes(written_, stored);
    piece(written_);
  }
  // What the line holds goes into the text.
  void done() {
    text_.append(line_.data(), used_);
    used_ = 0;
  }

 private:
  // `size` bytes at `from`, which holds kShort readable bytes.
  void block(const char* from, std::size_t size) {
    if (line_.size() - used_ < kShort) done();
    std::memcpy(line_.data() + used_, from, kShort);
    used_ += size;
  }
  std::string& text_;
  std::array<char, 2048> line_;
  std::size_t used_ = 0;
  std::string written_;
};

// One line per client, written field by field as one JSON object would dump it, into a
// buffer that the report writes out in large pieces.
void write_json(const ClientView& client, const ClientAging& aging, JsonLine& out) {
  using Short = JsonLine::ShortText;
  // The text before each output's value, made once: ,"name": (and ,"name":0 for the many
  // outputs that are 0).
  static const std::array<std::vector<Short>, 2> keys = [] {
    std::array<std::vector<Short>, 2> made;
    visit_outputs(ClientAging{}, [&](const char* name, const auto&) {
      made[0].push_back(JsonLine::short_text(fmt::format(",\"{}\":", name)));
      made[1].push_back(JsonLine::short_text(fmt::format(",\"{}\":0", name)));
    });
    return made;
  }();
  // A row of the grid begins with a comma after the first row.
  static const std::array<Short, 2> zero_row{JsonLine::short_text("[0,0,0,0]"), JsonLine::short_text(",[0,0,0,0]")};
  static const std::array<Short, 2> row{JsonLine::short_text("["), JsonLine::short_text(",[")};
  static const Short comma = JsonLine::short_text(","), row_end = JsonLine::short_text("]");
  out.piece("{\"client_no\":");
  out.number(client.client_no());
  out.piece(",\"name\":");
  out.bytes(without_trailing_blanks(client.name()));
  std::size_t key = 0;
  visit_outputs(aging, [&](const char*, const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) {
      if (value == 0) {
        out.piece(keys[1][key++]);
        return;
      }
      out.piece(keys[0][key++]);
      out.number(value);
    } else {
      out.piece(keys[0][key++]);
      out.bytes(value);
    }
  });
  out.piece(",\"aging_grid\":[");
  for (std::size_t b = 0; b < aging.aging_grid.size(); ++b) {
    const auto& cells = aging.aging_grid[b];
    if (std::all_of(cells.begin(), cells.end(), [](double cell) { return cell == 0; })) {
      out.piece(zero_row[b != 0]);
      continue;
    }
    out.piece(row[b != 0]);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c != 0) out.piece(comma);
      out.number(cells[c]);
    }
    out.piece(row_end);
  }
  out.piece("]}\n");
  out.done();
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
  RecordFile ledger = open_or_empty(prefix + "k7ledger.dta", kLedgerEntryLength);
  RecordFile exp = open_or_empty(prefix + "k7exp.dta", ExpenseTransaction::kLength);

  // The pass only reads: the client and ledger records come in large blocks.
  clients.master.read_in_blocks();
  ledger.read_in_blocks();
  exp.read_in_blocks();
  // A missing file reads as empty only while no chain of the client leads into it.
  const bool ledger_on_file = std::filesystem::is_regular_file(prefix + "k7ledger.dta");
  const bool exp_on_file = std::filesystem::is_regular_file(prefix + "k7exp.dta");
  ScratchCopy work;
  work.keeps_records = false;  // the report reads the figures only
  OutputBuffer buffered(out);
  JsonLine json_line(buffered.text());
  std::optional<ReportSpool> spool;
  if (!request.json) spool.emplace();
  auto age = [&](const ClientView& c) {
    const AgingAccount account = AgingAccount::of(c);
    for (const auto& [file, first, on_file] : {std::tuple{"k7ledger.dta", account.ledger_first, ledger_on_file},
                                               std::tuple{"k7exp.dta", account.exp_first, exp_on_file}})
      if (first != 0 && !on_file)
        throw IoError(ENOENT, "open " + prefix + file,
                      "client " + ClientNumber(c.client_no()).printed(settings.client_number_format) + " links into it");
    const ClientAging aging = age_client(account, aging_settings, request.date, ledger, work, exp);
    if (spool)
      spool->add(c, aging);
    else {
      write_json(c, aging, json_line);
      buffered.line_done();
    }
  };
  if (!request.client.empty()) {
    const ClientNumber target = client_number_argument(request.client, settings.client_number_format);
    NumberSearch found = find_by_number(clients, target.stored(), settings.client_number_format.matter);
    if (!found.found) throw std::invalid_argument("client " + request.client + " is not on file");
    const Record raw = clients.master.read(found.record);
    age(ClientView(raw));
  } else {
    walk_client_records(clients, ClientOrder::Number, [&](long long, const ClientView& c) { age(c); });
  }
  if (spool) write_report(*spool, settings, aging_settings.aging_limits, request.date, buffered);
}

}  // namespace bw
