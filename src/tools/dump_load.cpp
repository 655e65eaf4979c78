// Dump and load of whole files through the family registry.
#include "tools/dump_load.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "data/io_error.h"
#include "data/output_file.h"
#include "data/record_file.h"
#include "tools/json_text.h"

namespace bw {
namespace {

// Header counters hold at most seven digits, so no file has more records than this.
constexpr long long kMaxRecord = 9999999;
// A file that is one record is dumped as one line of text.
constexpr long long kWholeFileLimit = 16 << 20;
// Blank records of a gap are written this many bytes at a time.
constexpr long long kBlankRunBytes = 64 << 10;

void require_file(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) throw IoError(ENOENT, "open " + path, "no such file");
}

bool dump_whole_file(const std::string& path, std::ostream& out) {
  RecordFile file(path, 0, Access::ReadOnly);
  Record all = file.read_all(kWholeFileLimit);
  Json o;
  o["rec"] = 1;
  o["value"] = bytes_to_utf8(std::string(reinterpret_cast<const char*>(all.data()), static_cast<std::size_t>(all.length())));
  out << o.dump() << '\n';
  return true;
}

long long record_number(const Json& o, long long next) {
  if (!o.contains("rec")) return next;
  const Json& rec = o["rec"];
  if (!rec.is_number() || rec.get<double>() < 1 || rec.get<double>() > kMaxRecord ||
      rec.get<double>() != std::floor(rec.get<double>()))
    throw LoadError(fmt::format("\"rec\" expects a record number from 1 to {}", kMaxRecord));
  return rec.get<long long>();
}

// Entries the record holds, counted as record 1's count field counts them.
long long highest_position(const Family& family, long long rec, const Json& o) {
  if (family.header == HeaderKind::Count) return rec - 1;
  if (family.header == HeaderKind::Index) {
    long long given = o.contains("key") && o["key"].is_array() ? static_cast<long long>(o["key"].size()) : 16;
    return 16 * (rec - 2) + given;
  }
  return 0;
}

// The bytes of a file that is one record, from its lines.
std::string whole_file_bytes(const std::map<long long, Json>& lines) {
  std::string bytes;
  bool given = false;
  for (const auto& [line_no, o] : lines) {
    for (const auto& [key, value] : o.items())
      if (key != "rec" && key != "value") throw LoadError(fmt::format("line {}: unknown field \"{}\"", line_no, key));
    if (record_number(o, 1) != 1) throw LoadError(fmt::format("line {}: the file is one record", line_no));
    if (std::exchange(given, true)) throw LoadError(fmt::format("line {}: record 1 is given twice", line_no));
    if (!o.contains("value") || !o["value"].is_string())
      throw LoadError(fmt::format("line {}: field \"value\" expects text", line_no));
    try {
      bytes = utf8_to_bytes(o["value"].get<std::string>());
    } catch (const std::invalid_argument& e) {
      throw LoadError(fmt::format("line {}: field \"value\" {}", line_no, e.what()));
    }
  }
  return bytes;
}

// What a load is about to change in a file, kept so that a load that fails part way puts
// the file back as it was, or removes it when it was not there.
class LoadUndo {
 public:
  explicit LoadUndo(const std::string& path) : path_(path), existed_(std::filesystem::exists(path)) {
    if (existed_) length_ = static_cast<long long>(std::filesystem::file_size(path));
  }
  // Keeps the bytes of [offset, offset + count) that the file holds now.
  void keep(long long offset, long long count) {
    count = std::min(count, length_ - offset);
    if (count <= 0) return;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    std::ifstream in(path_, std::ios::binary);
    in.seekg(offset);
    if (!in.read(bytes.data(), count)) throw IoError(EIO, "read " + path_);
    kept_.emplace_back(offset, std::move(bytes));
  }
  void undo() noexcept {
    std::error_code ignored;
    if (!existed_) {
      std::filesystem::remove(path_, ignored);
      return;
    }
    std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [offset, bytes] : kept_) {
      out.seekp(offset);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(length_), ignored);
  }

 private:
  std::string path_;
  bool existed_;
  long long length_ = 0;
  std::vector<std::pair<long long, std::string>> kept_;
};

// Writes the records in order. Those between the file's end and a record past it are
// written blank as they come, a run at a time, so a gap of millions takes little memory;
// should any write fail, the file is put back before the error goes on.
void write_records(const Family& family, const std::string& path, LoadPlan& plan) {
  std::map<long long, Record>& records = plan.records;
  const long long highest = plan.highest;
  LoadUndo undo(path);
  try {
    RecordFile file(path, family.data.length);
    const long long length = family.data.length;
    long long end = file.count_from_length();
    if (!family.count_field.empty() && !records.count(1)) {
      // Without a header line record 1 is kept, its count raised to cover what was loaded.
      Record header = end >= 1 ? file.read(1) : family.first.blank;
      int count_offset = family.first.field(family.count_field)->offset;
      if (end < 1 || header.get_counter(count_offset) < static_cast<double>(highest))
        header.put_counter(count_offset, highest);
      records.emplace(1, std::move(header));
    } else if (plan.header_without_count) {
      records[1].put_counter(family.first.field(family.count_field)->offset, highest);
    }
    for (const auto& [rec, r] : records) undo.keep((rec - 1) * length, length);
    undo.keep(end * length, length);  // a part record at the end, which the next record covers
    // A run of blank data records, made once and written as often as the gaps take.
    const long long per_run = std::max(1LL, kBlankRunBytes / length);
    std::vector<std::uint8_t> blanks;
    for (long long i = 0; i < per_run; ++i)
      blanks.insert(blanks.end(), family.data.blank.bytes().begin(), family.data.blank.bytes().end());
    const Record blank_run(std::move(blanks));
    for (const auto& [rec, r] : records) {
      if (end == 0 && rec > 1) file.write(++end, family.shape_for(1).blank);  // record 1 has its own shape
      while (end + 1 < rec) {
        const long long run = std::min(rec - end - 1, per_run);
        if (run == per_run)
          file.write_run(end + 1, blank_run);
        else
          file.write_run(end + 1, Record({blank_run.bytes().begin(), blank_run.bytes().begin() + run * length}));
        end += run;
      }
      file.write(rec, r);
      end = std::max(end, rec);
    }
  } catch (...) {
    undo.undo();
    throw;
  }
}

}  // namespace

bool dump_file(const Family& family, const std::string& path, std::ostream& out, std::ostream& err) {
  require_file(path);
  if (family.header == HeaderKind::WholeFile) return dump_whole_file(path, out);
  RecordFile file(path, family.data.length, Access::ReadOnly);
  long long records = file.count_from_length();
  for (long long rec = 1; rec <= records; ++rec) {
    Json o;
    o["rec"] = rec;
    Record r = file.read(rec);
    dump_fields(family.shape_to_dump(rec, r), r, o);
    out << o.dump() << '\n';
  }
  long long rest = file.length() - records * family.data.length;
  if (rest == 0) return true;
  err << fmt::format("{}: ends in a partial record of {} bytes after record {}; not dumped\n", path, rest, records);
  return false;
}

LoadPlan read_load_lines(const Family& family, std::istream& in) {
  std::map<long long, Json> objects;  // by line number
  std::string text;
  for (long long line_no = 1; std::getline(in, text); ++line_no) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    Json o;
    try {
      o = Json::parse(text);
    } catch (const Json::parse_error& e) {
      throw LoadError(fmt::format("line {}: not valid JSON (at character {})", line_no, e.byte));
    } catch (const Json::out_of_range&) {  // a number beyond a double, such as 1e400
      throw LoadError(fmt::format("line {}: holds a number too large to read", line_no));
    }
    if (!o.is_object()) throw LoadError(fmt::format("line {}: expects a JSON object", line_no));
    objects[line_no] = std::move(o);
  }
  LoadPlan plan;
  if (family.header == HeaderKind::WholeFile) {
    plan.whole_file = whole_file_bytes(objects);
    return plan;
  }
  long long next = family.first_data_record();
  for (const auto& [line_no, o] : objects) {
    try {
      long long rec = record_number(o, next);
      if (plan.records.count(rec)) throw LoadError(fmt::format("record {} is given twice", rec));
      const RecordShape& shape = family.shape_to_load(rec, o);
      Record r = shape.blank;
      load_fields(shape, o, r);
      if (family.complete) family.complete(o, rec, r);
      if (rec == 1 && !family.count_field.empty() && !o.contains(family.count_field)) plan.header_without_count = true;
      plan.records.emplace(rec, std::move(r));
      if (rec > 1) plan.highest = std::max(plan.highest, highest_position(family, rec, o));
      next = rec + 1;
    } catch (const LoadError& e) {
      throw LoadError(fmt::format("line {}: {}", line_no, e.what()));
    }
  }

  return plan;
}

void load_file(const Family& family, const std::string& path, std::istream& in) {
  LoadPlan plan = read_load_lines(family, in);
  if (plan.whole_file)
    replace_file(path, *plan.whole_file);
  else
    write_records(family, path, plan);
}

}  // namespace bw
