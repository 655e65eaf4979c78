// Field-table driven JSON dump and load of one record, keeping every byte.
#include "tools/record_shape.h"

#include <cmath>

#include <fmt/format.h>

#include "data/float_layouts.h"
#include "data/io_error.h"
#include "data/text.h"
#include "tools/json_text.h"

namespace bw {
namespace {

// Converts records to JSON and back in a way that keeps bytes which the plain values would not
// show. dump_fields sends fields through dump_element, which gives a number only if writing that
// number again yields the stored bytes, and otherwise falls back to text or hex. load_fields
// accepts both forms through load_element. Bytes outside the field table travel as hex under "raw"
// when they differ from the shape's blank record, so loading has to start from that same blank.
// The other functions build that blank, or read and print single values.
bool is_text(Enc e) { return e == Enc::T || e == Enc::N || e == Enc::Y; }

// The view points into the record and is valid only while the record lives and keeps its bytes.
std::string_view bytes_of(const Record& r, int offset, int width) {
  return {reinterpret_cast<const char*>(r.data()) + offset, static_cast<std::size_t>(width)};
}

Json dump_element(const FieldDesc& f, const Record& r, int off) {
  if (is_text(f.enc)) return bytes_to_utf8(trimmed_right(r.get_text(off, f.width)));
  if (f.enc == Enc::C) {
    std::string text = r.get_text(off, 8);
    double v = r.get_counter(off);
    // The range tests come before the cast and the comparison with the stored text. Eight
    // characters holding 42 padded with blanks dump as the number 42; "00000042" has the same
    // value but dumps as text, as the number would lose its zeros.
    if (v == std::floor(v) && v >= 0 && v < 1e8 && text == right_aligned(static_cast<long long>(v), 8, ' '))
      return static_cast<long long>(v);
    return bytes_to_utf8(trimmed_right(text));
  }
  std::string_view stored = bytes_of(r, off, f.width);
  double v = f.enc == Enc::D ? r.get_double(off) : r.get_single(off);
  bool canonical = false;
  // Encodes the value again and compares it with the stored bytes. A value that the encoder
  // refuses leaves canonical false, so the field is dumped as hex.
  try {
    if (f.enc == Enc::D) {
      DoubleBytes b = encode_double(v);
      canonical = std::string_view(reinterpret_cast<const char*>(b.data()), 8) == stored;
    } else {
      SingleBytes b = encode_single(v);
      canonical = std::string_view(reinterpret_cast<const char*>(b.data()), 4) == stored;
    }
  } catch (const IoError&) {
  }
  return canonical ? number_json(v) : Json(to_hex(stored));
}

void load_element(const FieldDesc& f, const Json& value, Record& r, int off) {
  // A counter given as text is the form dump_element uses for unusual stored text, so it is
  // written as characters and not parsed.
  if (is_text(f.enc) || (f.enc == Enc::C && value.is_string())) {
    if (!value.is_string()) throw LoadError("expects text");
    std::string bytes;
    try {
      bytes = utf8_to_bytes(value.get<std::string>());
    } catch (const std::invalid_argument& e) {
      throw LoadError(e.what());
    }
    int width = f.enc == Enc::C ? 8 : f.width;
    // The length is checked after conversion, in stored bytes, so the UTF-8 length of the input
    // does not matter.
    if (static_cast<int>(bytes.size()) > width)
      throw LoadError(fmt::format("is longer than its {} characters", width));
    r.put_text(off, width, bytes);
    return;
  }
  if (value.is_string()) {  // D or S as stored bytes
    std::string bytes;
    try {
      bytes = from_hex(value.get<std::string>());
    } catch (const std::invalid_argument&) {
    }
    // Hex that cannot be parsed leaves bytes empty and fails here too, so both mistakes give one
    // message. A width of 8 asks for 16 hex digits.
    if (static_cast<int>(bytes.size()) != f.width)
      throw LoadError(fmt::format("expects a number or {} hex digits", f.width * 2));
    std::copy(bytes.begin(), bytes.end(), r.data() + off);
    return;
  }
  if (!value.is_number()) throw LoadError("expects a number");
  double v = value.get<double>();
  if (f.enc == Enc::C) {
    // The upper limit is the largest number that fits a counter's eight characters.
    if (v != std::floor(v) || v < 0 || v >= 1e8) throw LoadError("expects a whole number from 0 to 99999999");
    r.put_counter(off, static_cast<long long>(v));
    return;
  }
  try {
    if (f.enc == Enc::D)
      r.put_double(off, v);
    else
      r.put_single(off, v);
  } catch (const IoError&) {
    throw LoadError("holds a value the binary layout cannot store");
  }
}

void load_raw(const RecordShape& shape, const Json& raw, Record& r) {
  if (!raw.is_object()) throw LoadError("\"raw\" expects an object of offset: hex bytes");
  auto ranges = shape.unnamed_ranges();
  for (const auto& [key, hex] : raw.items()) {
    // A key must be the exact decimal start of an unnamed range, so an offset inside a range, or
    // one with leading zeros, is refused. Members handled before a failing one have already been
    // written to the record.
    const std::string offset = key;  // a lambda may not name a structured binding in clang 14
    auto range = std::find_if(ranges.begin(), ranges.end(),
                              [&](const auto& rg) { return std::to_string(rg.first) == offset; });
    if (range == ranges.end()) throw LoadError(fmt::format("\"raw\": no unnamed bytes start at offset {}", key));
    std::string bytes;
    try {
      // Thrown to reach the catch below, which puts the offset in front of this text.
      if (!hex.is_string()) throw std::invalid_argument("is not text");
      bytes = from_hex(hex.get<std::string>());
    } catch (const std::invalid_argument& e) {
      throw LoadError(fmt::format("\"raw\" at {} {}", key, e.what()));
    }
    if (static_cast<int>(bytes.size()) != range->second)
      throw LoadError(fmt::format("\"raw\" at {} expects {} bytes", key, range->second));
    std::copy(bytes.begin(), bytes.end(), r.data() + range->first);
  }
}

}  // namespace

// Returns the first match, or null for an unknown name. The pointer goes into fields, so it lasts
// only while that vector is unchanged.
const FieldDesc* RecordShape::field(std::string_view name) const {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

std::vector<std::pair<int, int>> RecordShape::unnamed_ranges() const {
  // Marks each byte that a field element covers, then collects the unmarked runs. Length 10 with
  // fields on bytes 2-5 and 8-9 gives (0, 2) and (6, 2). Gaps left by a stride wider than the
  // element count as unnamed. Elements must lie within length, since the marking does not check
  // bounds.
  std::vector<bool> named(static_cast<std::size_t>(length), false);
  for (const auto& f : fields)
    for (int i = 0; i < f.count; ++i)
      for (int k = 0; k < f.width; ++k) named[static_cast<std::size_t>(f.element_offset(i) + k)] = true;
  std::vector<std::pair<int, int>> ranges;
  for (int i = 0; i < length;) {
    if (named[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    int start = i;
    while (i < length && !named[static_cast<std::size_t>(i)]) ++i;
    ranges.emplace_back(start, i - start);
  }
  return ranges;
}

namespace {
// The size test has to come first: it keeps NaN, infinities and values too large for long long
// away from the cast.
bool is_whole(double v) {
  // Inside ±2^53 a double is whole exactly when converting it to an integer keeps it.
  return std::fabs(v) < 9007199254740992.0 && static_cast<double>(static_cast<long long>(v)) == v;
}
}  // namespace

Json number_json(double v) {
  if (is_whole(v)) return Json(static_cast<long long>(v));
  return Json(v);
}

std::string number_json_text(double v) {
  std::string text;
  append_number_json_text(text, v);
  return text;
}

void append_number_json_text(std::string& out, double v) {
  if (v == 0) {  // most of a report's amounts; either sign is written as 0
    out += '0';
    return;
  }
  if (!is_whole(v)) {
    out += Json(v).dump();
    return;
  }
  const fmt::format_int whole(static_cast<long long>(v));
  out.append(whole.data(), whole.size());
}

// An unknown name is a caller's mistake and not bad input, hence logic_error and not LoadError.
static const FieldDesc& named(const RecordShape& shape, std::string_view name) {
  const FieldDesc* f = shape.field(name);
  if (!f) throw std::logic_error(fmt::format("no field \"{}\"", name));
  return *f;
}

// Reads at the field's own offset, so an array field would give its first element.
double number_field(const RecordShape& shape, const Record& record, std::string_view name) {
  const FieldDesc& f = named(shape, name);
  switch (f.enc) {
    case Enc::D: return record.get_double(f.offset);
    case Enc::S: return record.get_single(f.offset);
    default: return record.get_number_text(f.offset, f.enc == Enc::C ? 8 : f.width);
  }
}

std::string text_field(const RecordShape& shape, const Record& record, std::string_view name) {
  const FieldDesc& f = named(shape, name);
  return record.get_text(f.offset, f.width);
}

Record generic_blank(int length, const std::vector<FieldDesc>& fields) {
  Record r(length);
  for (const auto& f : fields)
    for (int i = 0; i < f.count; ++i) {
      // Text fields are not touched here; they keep what Record(length) starts with.
      if (f.enc == Enc::C) r.put_counter(f.element_offset(i), 0);
      if (f.enc == Enc::D || f.enc == Enc::S) std::fill_n(r.data() + f.element_offset(i), f.width, 0);
    }
  return r;
}

void dump_fields(const RecordShape& shape, const Record& record, Json& out) {
  for (const auto& f : shape.fields) {
    // A single element is written as a bare value, not as an array of one; load_fields makes the
    // same distinction.
    if (f.count == 1) {
      out[f.name] = dump_element(f, record, f.offset);
      continue;
    }
    Json items = Json::array();
    for (int i = 0; i < f.count; ++i) items.push_back(dump_element(f, record, f.element_offset(i)));
    out[f.name] = std::move(items);
  }
  Json raw = Json::object();
  for (auto [off, width] : shape.unnamed_ranges())
    if (bytes_of(record, off, width) != bytes_of(shape.blank, off, width))
      raw[std::to_string(off)] = to_hex(bytes_of(record, off, width));
  if (!raw.empty()) out["raw"] = std::move(raw);
}

// Members are applied in the order given, and fields that are not given keep what the record
// already holds. An exception leaves the earlier members written.
void load_fields(const RecordShape& shape, const Json& object, Record& record) {
  for (const auto& [key, value] : object.items()) {
    if (key == "rec") continue;
    if (key == "raw") {
      load_raw(shape, value, record);
      continue;
    }
    const FieldDesc* f = shape.field(key);
    if (!f) throw LoadError(fmt::format("unknown field \"{}\"", key));
    // Errors from load_element lack a subject; the catch puts the field's name in front, as in:
    // field "x" expects text.
    try {
      if (f->count == 1) {
        load_element(*f, value, record, f->offset);
        continue;
      }
      // An array may be shorter than the field; the rest keep their defaults.
      if (!value.is_array() || static_cast<int>(value.size()) > f->count)
        throw LoadError(fmt::format("expects an array of at most {} values", f->count));
      for (std::size_t i = 0; i < value.size(); ++i)
        load_element(*f, value[i], record, f->element_offset(static_cast<int>(i)));
    } catch (const LoadError& e) {
      throw LoadError(fmt::format("field \"{}\" {}", key, e.what()));
    }
  }
}

}  // namespace bw
