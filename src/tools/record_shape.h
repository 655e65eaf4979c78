// A record kind as the data tool sees it: the field table, the defaults, and JSON both ways.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/layout.h"

namespace bw {

using Json = nlohmann::ordered_json;

// A refused input line; the loader adds the line number.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FieldDesc {
  std::string name;
  int offset;
  int width;  // of one element
  Enc enc;
  int count = 1;
  int stride = 0;  // distance between elements; 0 = the width
  int element_offset(int i) const { return offset + i * (stride ? stride : width); }
};

struct RecordShape {
  int length = 0;
  std::vector<FieldDesc> fields;
  Record blank;  // the defaults of fields not given and of the bytes no field names

  const FieldDesc* field(std::string_view name) const;
  // Byte ranges (offset, width) that no field names.
  std::vector<std::pair<int, int>> unnamed_ranges() const;
};

// Text fields spaces, counters 0, binary fields zero bytes, unnamed bytes spaces.
Record generic_blank(int length, const std::vector<FieldDesc>& fields);

template <class R>
std::vector<FieldDesc> fields_of() {
  std::vector<FieldDesc> out;
  for (const auto& f : R::layout().fields) out.push_back({f.name, f.offset, f.width, f.enc, f.count});
  return out;
}

// The shape of a layout.h record struct, with the generic defaults or the given blank record.
template <class R>
RecordShape shape_of() {
  auto fields = fields_of<R>();
  Record blank = generic_blank(R::layout().record_length, fields);
  return {R::layout().record_length, std::move(fields), std::move(blank)};
}
template <class R>
RecordShape shape_of(Record blank) {
  return {R::layout().record_length, fields_of<R>(), std::move(blank)};
}

// A whole number as a JSON integer, any other value as a JSON number.
Json number_json(double value);
// The same number as JSON text, as number_json(value).dump() writes it.
std::string number_json_text(double value);

// The value of a one-element number field (C, D or S) of `record`, by field name.
double number_field(const RecordShape& shape, const Record& record, std::string_view name);
std::string text_field(const RecordShape& shape, const Record& record, std::string_view name);

// Adds every field of `record` to `out`, then "raw": {offset: hex} for the unnamed ranges
// whose bytes differ from the blank record. A number field whose bytes are not what its
// value would be written as is given as a string (C: its stored text; D, S: hex bytes).
void dump_fields(const RecordShape& shape, const Record& record, Json& out);
// Writes the members of `object` other than "rec" into `record`; throws LoadError for an
// unknown member or a value its field cannot hold.
void load_fields(const RecordShape& shape, const Json& object, Record& record);

}  // namespace bw
