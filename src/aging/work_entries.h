// The scratch copy as the calculation works on it: entries decoded once, stored back once.
#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/ledger_file.h"
#include "data/record_file.h"

namespace bw {

// A six-character date as stored (MMDDYY).
struct DateText {
  std::array<char, 6> chars{};
  static DateText of(std::string_view text) {
    DateText d;
    if (text.size() >= d.chars.size()) {  // as stored: in one move
      std::memcpy(d.chars.data(), text.data(), d.chars.size());
      return d;
    }
    d.chars.fill(' ');
    std::copy(text.begin(), text.end(), d.chars.begin());
    return d;
  }
  std::string_view view() const { return {chars.data(), chars.size()}; }
  std::string text() const { return std::string(view()); }
  // Asked at every step of a payment: the six bytes compared in place, without a call.
  bool operator==(const DateText& other) const { return std::memcmp(chars.data(), other.chars.data(), 6) == 0; }
};

struct WorkEntry {
  bool payment = false;     // byte 33 is "R", "F", "C" or "W"
  char status = ' ';        // "P", "W"; "D" entries are never copied
  char entry_type = 0;      // of a payment entry
  char credit_kind = ' ';   // of a credit
  std::array<double, kDueCount> due{};
  double reference = 0;     // the whole value of a payment's `alloc_ref`
  double stmt_no = 0;
  DateText entry_date;
  DateText paid_date;
  double paid_amount = 0;
  bool progress = false;    // a billing entry of a progress-billing statement
  double fees_billed = 0;   // of a payment: the part applied to progress fees, not yet credited
  double alloc_record = 0;  // of a payment: its first allocation record
  // A billing entry whose finance credit is applied as a receipt: it is a receipt from now on.
  bool converted = false;
  // What netting or a payment changed: bit k for due amount k, and the bits below.
  std::uint32_t changed = 0;
  static constexpr std::uint32_t kPaidChanged = 1u << kDueCount;  // `paid_date`, `paid_amount`
  static constexpr std::uint32_t kReceiptChanged = kPaidChanged << 1;  // `fees_billed`, `alloc_record`
  void touch(int which) { changed |= 1u << which; }

  bool is_target() const { return !payment && status == 'P'; }
  bool is_credit() const { return entry_type == 'C'; }
};

WorkEntry read_work_entry(const Record& entry);
// The same into `out`, every field of it set (a caller decoding entry after entry keeps one),
// from a record or straight from the bytes of a whole entry.
void read_work_entry(const Record& entry, WorkEntry& out);
void read_work_entry(const std::uint8_t* entry, WorkEntry& out);
// Writes back into the entry at byte `base` of `entries` the fields the calculation changed:
// due amounts (singles rounded to single precision), `paid_date` and `paid_amount`, a
// payment's `fees_billed` and `alloc_record`, and the receipt a converted entry became.
// Every other byte stays as it was.
void store_work_entry(const WorkEntry& work, Record& entries, int base);
// A due amount as its field holds it: singles are rounded to single precision.
double stored_due(int due, double value);

// The scratch records and their decoded entries, index i being record i + 1. The records
// lie in one buffer, which a caller that ages client after client keeps: clear() empties
// the copy and keeps the room. The file takes them kLongestRun records per transfer.
struct ScratchCopy {
  static constexpr std::size_t kLongestRun = 4096;
  // A caller that reads only the decoded entries (a report of the figures) keeps no
  // records: add() then copies no bytes, and store(), write() and record() are not for it.
  bool keeps_records = true;
  Record records;  // as copied, until store()
  std::vector<WorkEntry> entries;
  std::size_t size() const { return entries.size(); }
  void clear();
  // Appends an entry (a record, or the bytes of one) whose `next_entry` is to read `next_entry`.
  void add(const Record& record, const WorkEntry& entry, double next_entry);
  void add(const std::uint8_t* record, const WorkEntry& entry, double next_entry);
  // Stores what changed into the records.
  void store();
  // Writes records 1 to size() (stored first).
  void write(RecordFile& work) const;
  // Record `n` (1 to size()) as stored, whether store() ran or not: a caller that only
  // reads pays for the records it looks at.
  Record record(long long n) const;

 private:
  void require_records() const;
};

}  // namespace bw
