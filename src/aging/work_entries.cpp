// Decoding and storing back the fields of a scratch entry that the calculation uses.
#include "aging/work_entries.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "data/float_layouts.h"
#include "data/record.h"

namespace bw {

namespace f = ledger_field;

namespace {

// The seven due amounts, each field read as what it is (the layout is known here, so no
// amount asks which it is).
template <std::size_t... K>
void read_dues(const std::uint8_t* entry, std::array<double, kDueCount>& due, std::index_sequence<K...>) {
  ((due[K] = kDueIsSingle[K] ? decode_single_at(entry + kDueOffsets[K]) : decode_double_at(entry + kDueOffsets[K])),
   ...);
}

// The bytes of a record that holds a whole ledger entry.
const std::uint8_t* whole_entry(const Record& r) {
  // The decoding that follows reads fixed offsets from a bare pointer with no bounds check, so
  // this one length test covers every field. The overloads that take bytes get no length, and
  // their caller must hold a whole entry.
  if (r.length() < kLedgerEntryLength)
    throw std::out_of_range("a ledger entry of " + std::to_string(r.length()) + " bytes");
  return r.data();
}

}  // namespace

// Netting and payments pass their results through this, so that later steps in the same run
// calculate with the value the field will hold.
double stored_due(int k, double value) { return kDueIsSingle[k] ? round_to_single(value) : value; }

WorkEntry read_work_entry(const Record& r) {
  WorkEntry w;
  read_work_entry(r, w);
  return w;
}

void read_work_entry(const Record& r, WorkEntry& w) {
  read_work_entry(whole_entry(r), w);
}

void read_work_entry(const std::uint8_t* r, WorkEntry& w) {
  w.payment = is_payment_entry(r);
  w.status = static_cast<char>(r[f::entry_status]);
  auto text = [&](int offset, int width) {
    return std::string_view(reinterpret_cast<const char*>(r) + offset, static_cast<std::size_t>(width));
  };
  if (w.payment) {
    w.entry_type = static_cast<char>(r[f::entry_type]);
    w.credit_kind = static_cast<char>(r[f::credit_kind]);
    // Only the whole part counts: 12.7 becomes 12 and can match statement 12. Zero means the
    // payment names no statement.
    w.reference = std::floor(parse_number(text(f::alloc_ref, 4)));
    w.fees_billed = decode_double_at(r + f::fees_billed);
    w.alloc_record = decode_double_at(r + f::alloc_record);
    // A caller may reuse `w` for entry after entry, so the fields that belong to the other kind
    // are reset here; otherwise they would keep the previous entry's values.
    w.stmt_no = 0;
    w.progress = false;
  } else {
    w.entry_type = 0;
    w.credit_kind = ' ';
    w.reference = w.fees_billed = w.alloc_record = 0;
    w.stmt_no = parse_number(text(f::stmt_no, 4));
    w.progress = r[f::progress_flag] == 'P';
  }
  // Read for both kinds, since a payment's unapplied money is one of the due amounts.
  read_dues(r, w.due, std::make_index_sequence<kDueCount>{});
  w.entry_date = DateText::of(text(f::entry_date, 6));
  w.paid_date = DateText::of(text(f::paid_date, 6));
  w.paid_amount = decode_double_at(r + f::paid_amount);
  w.converted = false;
  // With no bits set, store_work_entry writes no amounts for an entry that nothing touched.
  w.changed = 0;
}

void store_work_entry(const WorkEntry& w, Record& entries, int base) {
  // A bit says only that a step touched the amount, which may have ended where it began; the
  // comparison then leaves the stored bytes alone.
  for (int k = 0; k < kDueCount; ++k)
    if ((w.changed & (1u << k)) && get_due(entries, k, base) != w.due[k]) put_due(entries, k, w.due[k], base);
  if (w.changed & WorkEntry::kPaidChanged) {
    entries.put_text(base + f::paid_date, 6, w.paid_date.view());
    entries.put_double(base + f::paid_amount, w.paid_amount);
  }
  // Matches what become_receipt set in memory, where the reference is 0.
  if (w.converted) {
    entries.put_text(base + f::entry_type, 1, "R");
    entries.put_text(base + f::alloc_ref, 4, "0000");
    entries.put_text(base + f::entry_status, 1, "P");
  }
  if (w.changed & WorkEntry::kReceiptChanged) {
    if (entries.get_double(base + f::fees_billed) != w.fees_billed) entries.put_double(base + f::fees_billed, w.fees_billed);
    if (entries.get_double(base + f::alloc_record) != w.alloc_record)
      entries.put_double(base + f::alloc_record, w.alloc_record);
  }
}

void ScratchCopy::require_records() const {
  // Without records the buffer stays empty while `entries` grows, so offsets computed from an
  // entry's index would lie outside it.
  if (!keeps_records) throw std::logic_error("a scratch copy of the decoded entries only has no records");
}

void ScratchCopy::clear() {
  records.resize(0);
  entries.clear();
}

void ScratchCopy::add(const Record& record, const WorkEntry& entry, double next_entry) {
  add(whole_entry(record), entry, next_entry);
}

void ScratchCopy::add(const std::uint8_t* record, const WorkEntry& entry, double next_entry) {
  // Done before the early return, so size() counts the entry even when no records are kept.
  entries.push_back(entry);
  if (!keeps_records) return;
  // The length before appending is where the new record starts; its copied link is then replaced
  // by the caller's `next_entry`.
  const int base = records.length();
  records.append(record, kLedgerEntryLength);
  records.put_double(base + f::next_entry, next_entry);
}

void ScratchCopy::store() {
  require_records();
  for (std::size_t i = 0; i < entries.size(); ++i)
    store_work_entry(entries[i], records, static_cast<int>(i) * kLedgerEntryLength);
}

void ScratchCopy::write(RecordFile& work) const {
  require_records();
  for (std::size_t first = 0; first < size(); first += kLongestRun) {
    // With 5000 entries the first run holds records 1 to 4096 and the second the remaining 904,
    // starting at record 4097.
    const std::size_t count = std::min(kLongestRun, size() - first);
    work.write_run(static_cast<long long>(first) + 1,
                   records.data() + first * kLedgerEntryLength, count * kLedgerEntryLength);
  }
}

Record ScratchCopy::record(long long n) const {
  const std::size_t index = static_cast<std::size_t>(n - 1);
  // For n = 0 the unsigned index wraps round to a huge value, but the test on `n` already rejects
  // it.
  if (n < 1 || index >= size()) throw std::out_of_range("no scratch record " + std::to_string(n));
  require_records();
  auto begin = records.bytes().begin() + static_cast<std::ptrdiff_t>(index * kLedgerEntryLength);
  // The changes are laid over a separate copy of the bytes, so `records` stays as it was and the
  // method can be const.
  Record stored({begin, begin + kLedgerEntryLength});
  store_work_entry(entries[index], stored, 0);  // storing twice changes nothing
  return stored;
}

}  // namespace bw
