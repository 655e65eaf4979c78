// Decoding and storing back the fields of a scratch entry that the calculation uses.
#include "aging/work_entries.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "aging/number_text.h"
#include "data/float_layouts.h"

namespace bw {

namespace f = ledger_field;

double stored_due(int k, double value) { return kDueIsSingle[k] ? round_to_single(value) : value; }

WorkEntry read_work_entry(const Record& r) {
  WorkEntry w;
  w.payment = is_payment_entry(r);
  w.status = static_cast<char>(r.data()[f::entry_status]);
  auto text = [&](int offset, int width) {
    return std::string_view(reinterpret_cast<const char*>(r.data()) + offset, static_cast<std::size_t>(width));
  };
  if (w.payment) {
    w.entry_type = static_cast<char>(r.data()[f::entry_type]);
    w.credit_kind = static_cast<char>(r.data()[f::credit_kind]);
    w.reference = std::floor(number_text(text(f::alloc_ref, 4)));
    w.fees_billed = r.get_double(f::fees_billed);
    w.alloc_record = r.get_double(f::alloc_record);
  } else {
    w.stmt_no = number_text(text(f::stmt_no, 4));
    w.progress = r.data()[f::progress_flag] == 'P';
  }
  for (int k = 0; k < kDueCount; ++k) w.due[k] = get_due(r, k);
  w.entry_date = DateText::of(text(f::entry_date, 6));
  w.paid_date = DateText::of(text(f::paid_date, 6));
  w.paid_amount = r.get_double(f::paid_amount);
  return w;
}

void store_work_entry(const WorkEntry& w, Record& entries, int base) {
  for (int k = 0; k < kDueCount; ++k)
    if ((w.changed & (1u << k)) && get_due(entries, k, base) != w.due[k]) put_due(entries, k, w.due[k], base);
  if (w.changed & WorkEntry::kPaidChanged) {
    entries.put_text(base + f::paid_date, 6, w.paid_date.view());
    entries.put_double(base + f::paid_amount, w.paid_amount);
  }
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

void ScratchCopy::add(const Record& record, WorkEntry entry, double next_entry) {
  if (runs.empty() || runs.back().full()) {
    std::size_t room = std::clamp<std::size_t>(entries.size(), 16, kLongestRun);
    runs.push_back({entries.size(), 0, Record(static_cast<int>(room) * kLedgerEntryLength)});
  }
  Run& run = runs.back();
  int base = static_cast<int>(run.count++) * kLedgerEntryLength;
  std::copy(record.bytes().begin(), record.bytes().end(), run.records.data() + base);
  run.records.put_double(base + f::next_entry, next_entry);
  entries.push_back(std::move(entry));
}

void ScratchCopy::store() {
  for (Run& run : runs)
    for (std::size_t i = 0; i < run.count; ++i)
      store_work_entry(entries[run.first + i], run.records, static_cast<int>(i) * kLedgerEntryLength);
}

void ScratchCopy::write(RecordFile& work) const {
  for (const Run& run : runs) {
    auto begin = run.records.bytes().begin();
    auto end = begin + static_cast<std::ptrdiff_t>(run.count * kLedgerEntryLength);
    work.write_run(static_cast<long long>(run.first) + 1, run.full() ? run.records : Record({begin, end}));
  }
}

Record ScratchCopy::record(long long n) const {
  const std::size_t index = static_cast<std::size_t>(n - 1);
  if (n < 1 || index >= size()) throw std::out_of_range("no scratch record " + std::to_string(n));
  const Run& run = *std::prev(std::upper_bound(runs.begin(), runs.end(), index,
                                               [](std::size_t i, const Run& r) { return i < r.first; }));
  auto begin = run.records.bytes().begin() + static_cast<std::ptrdiff_t>((index - run.first) * kLedgerEntryLength);
  return Record({begin, begin + kLedgerEntryLength});
}

}  // namespace bw
