// Dump and load of whole files through the family registry.
#include "tools/dump_load.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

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

void write_whole_file(const std::string& path, const std::map<long long, Json>& lines) {
  std::string bytes;
  for (const auto& [line_no, o] : lines) {
    for (const auto& [key, value] : o.items())
      if (key != "rec" && key != "value") throw LoadError(fmt::format("line {}: unknown field \"{}\"", line_no, key));
    if (record_number(o, 1) != 1) throw LoadError(fmt::format("line {}: the file is one record", line_no));
    if (!o.contains("value") || !o["value"].is_string())
      throw LoadError(fmt::format("line {}: field \"value\" expects text", line_no));
    try {
      bytes = utf8_to_bytes(o["value"].get<std::string>());
    } catch (const std::invalid_argument& e) {
      throw LoadError(fmt::format("line {}: field \"value\" {}", line_no, e.what()));
    }
  }
  write_file(path, bytes);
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

void load_file(const Family& family, const std::string& path, std::istream& in) {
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
  if (family.header == HeaderKind::WholeFile) return write_whole_file(path, objects);

  std::map<long long, Record> records;
  long long next = family.first_data_record();
  long long highest = 0;
  bool header_without_count = false;
  for (const auto& [line_no, o] : objects) {
    try {
      long long rec = record_number(o, next);
      if (records.count(rec)) throw LoadError(fmt::format("record {} is given twice", rec));
      const RecordShape& shape = family.shape_to_load(rec, o);
      Record r = shape.blank;
      load_fields(shape, o, r);
      if (family.complete) family.complete(o, rec, r);
      if (rec == 1 && !family.count_field.empty() && !o.contains(family.count_field)) header_without_count = true;
      records.emplace(rec, std::move(r));
      if (rec > 1) highest = std::max(highest, highest_position(family, rec, o));
      next = rec + 1;
    } catch (const LoadError& e) {
      throw LoadError(fmt::format("line {}: {}", line_no, e.what()));
    }
  }

  RecordFile file(path, family.data.length);
  long long existing = file.count_from_length();
  if (!family.count_field.empty() && !records.count(1)) {
    // Without a header line record 1 is kept, its count raised to cover what was loaded.
    Record header = existing >= 1 ? file.read(1) : family.first.blank;
    int count_offset = family.first.field(family.count_field)->offset;
    if (existing < 1 || header.get_counter(count_offset) < static_cast<double>(highest))
      header.put_counter(count_offset, highest);
    records.emplace(1, std::move(header));
  } else if (header_without_count) {
    records[1].put_counter(family.first.field(family.count_field)->offset, highest);
  }
  long long last = records.empty() ? 0 : records.rbegin()->first;
  for (long long rec = existing + 1; rec < last; ++rec)
    if (!records.count(rec)) records.emplace(rec, family.shape_for(rec).blank);
  for (const auto& [rec, r] : records) file.write(rec, r);
}

}  // namespace bw
