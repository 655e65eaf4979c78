// The scratch copy as the calculation works on it: entries decoded once, stored back once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/ledger_file.h"

namespace bw {

struct WorkEntry {
  bool payment = false;     // byte 33 is "R", "F", "C" or "W"
  char status = ' ';        // "P", "W"; "D" entries are never copied
  char entry_type = 0;      // of a payment entry
  char credit_kind = ' ';   // of a credit
  std::array<double, kDueCount> due{};
  double reference = 0;     // the whole value of a payment's `alloc_ref`
  double stmt_no = 0;
  std::string entry_date;   // MMDDYY
  std::string paid_date;
  double paid_amount = 0;

  bool is_target() const { return !payment && status == 'P'; }
  bool is_credit() const { return entry_type == 'C'; }
};

WorkEntry read_work_entry(const Record& entry);
// Writes back into `entry` what the calculation changed: the due amounts (singles rounded
// to single precision), `paid_date` and `paid_amount`. Unchanged fields keep their bytes.
void store_work_entry(const WorkEntry& work, Record& entry);
// A due amount as its field holds it: singles are rounded to single precision.
double stored_due(int due, double value);

// The scratch records and their decoded entries, index i being record i + 1.
struct ScratchCopy {
  std::vector<Record> records;
  std::vector<WorkEntry> entries;
  std::size_t size() const { return entries.size(); }
};

}  // namespace bw
