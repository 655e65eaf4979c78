// The companion export file vend_rd4.dta: one 416-byte text record per added or changed client.
#pragma once

#include <string>

#include "data/client_file.h"
#include "data/layout.h"

namespace bw {

enum class ExportMode : char { Added = 'A', Changed = 'C' };

struct ExportRecord {
  static constexpr int kLength = 416;
  Record raw{kLength};
  std::string mode;       // "A" added, "C" changed
  std::string client_no;  // the number as typed, right-aligned in 12
  std::string name, work_desc, addr1, addr2, addr3, city, state, zip;
  std::string tk_primary, tk_secondary, tk_originating, category;
  std::string contact, phone, misc1, misc2, misc3;  // without a leading "*"
  std::string date_opened;  // MMDDYYYY
  std::string line_end;     // CR LF
  static const Layout<ExportRecord>& layout();
};

// The record for `client`: `typed_number` is the client number as typed at the number
// prompt; a date opened that reads as 0 is replaced by `today` (MMDDYY) before it is
// written with its century ("20" for a year below 70, else "19").
ExportRecord export_record(ExportMode mode, const Client& client, const std::string& typed_number,
                           const std::string& today);

// Opens the export file at `path`, appends the record at (length ÷ 416) + 1, closes it.
void append_export_record(const std::string& path, ExportMode mode, const Client& client,
                          const std::string& typed_number, const std::string& today);

// Whether a change from `before` to `after` touches a field the export carries (name,
// address lines, city, state, zip, contact, phone, work description, the miscellaneous
// lines, date opened, the three timekeepers, category); a change of any other field writes
// no export record.
bool export_fields_differ(const Client& before, const Client& after);

}  // namespace bw
