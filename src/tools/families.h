// The file families the data tool knows: each binds a name to a record shape and a header kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/record_shape.h"

namespace bw {

enum class HeaderKind {
  None,         // every record is data
  Count,        // record 1 holds the data count in bytes 0-7; data from record 2
  Index,        // record 1 an index header; records 2 on hold 16 entries each
  FirstRecord,  // record 1 has a layout of its own, the other records another
  WholeFile,    // the whole file is one record
};

struct Family {
  std::string name;
  std::string file;  // the file's base name, e.g. "k7fee.dta"
  HeaderKind header = HeaderKind::None;
  RecordShape data;
  RecordShape first;                     // record 1 for Count, Index and FirstRecord
  std::string count_field;               // the field of record 1 the loader keeps right
  // Family-specific defaults that depend on what the line gave.
  void (*complete)(const Json& given, long long rec, Record& record) = nullptr;
  // A second view of the same bytes (the ledger's payment entries): `is_other` tells which
  // view a stored record is in; a line naming a field only that view has is loaded in it.
  RecordShape other;
  bool (*is_other)(const Record& record) = nullptr;

  const RecordShape& shape_for(long long rec) const {
    return rec == 1 && header != HeaderKind::None ? first : data;
  }
  const RecordShape& shape_to_dump(long long rec, const Record& record) const;
  const RecordShape& shape_to_load(long long rec, const Json& given) const;
  long long first_data_record() const { return header == HeaderKind::None ? 1 : 2; }
};

// A directory as a file-name prefix: with its trailing separator (empty stays empty).
std::string directory_prefix(const std::string& dir);

// nullptr for a name that is not a family.
const Family* find_family(std::string_view name);
std::vector<std::string> family_names();

}  // namespace bw
