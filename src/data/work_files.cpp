// Layouts of the statement program's work files.
#include "data/work_files.h"

namespace bw {

// Ties the fields of the work file records to fixed byte positions. Each layout() builds its table
// on the first call, in a static local, and returns the same reference from then on. Numbers take
// 8 bytes and text its stated width, so a field's offset plus its width gives the offset of the
// next one.
const Layout<SortEntry>& SortEntry::layout() {
  static const Layout<SortEntry> layout{
      kLength,
      {BW_NUMBER(SortEntry, sort_key, kKeyOffset, 8, Enc::D), BW_NUMBER(SortEntry, entry_record, kRecordOffset, 8, Enc::D)}};
  return layout;
}

const Layout<ParagraphLine>& ParagraphLine::layout() {
  static const Layout<ParagraphLine> layout{kLength, {BW_TEXT(ParagraphLine, text, 0, 50, Enc::T)}};
  return layout;
}

const Layout<RecapSlot>& RecapSlot::layout() {
  static const Layout<RecapSlot> layout{
      kLength, {BW_NUMBER(RecapSlot, units, 0, 8, Enc::D), BW_NUMBER(RecapSlot, amount, 8, 8, Enc::D)}};
  return layout;
}

// 16 bytes times 999 slots make one buffer of 15984 zero bytes, written from record 1 on.
void clear_recap_slots(RecordFile& file) {
  // Every slot in one write.
  file.write_run(1, Record(RecapSlot::kLength * RecapSlot::kSlots, 0));
}

#define T(m, off, w) BW_TEXT(SummaryEntry, m, off, w, Enc::T)
#define D(m, off) BW_NUMBER(SummaryEntry, m, off, 8, Enc::D)

const Layout<SummaryEntry>& SummaryEntry::layout() {
  // The texts fill bytes 0-167 (63 + 3 x 35) and the six numbers bytes 168-215, which together
  // make kLength, 216.
  static const Layout<SummaryEntry> layout{
      kLength,
      {
          T(description, 0, 63), T(misc1, 63, 35), T(misc2, 98, 35), T(misc3, 133, 35),
          D(previous_balance, 168), D(fees, 176), D(expenses, 184), D(advances, 192),
          D(other_credits, 200), D(balance_due, 208),
      }};
  return layout;
}

#undef T
#undef D

const Layout<OrderEntry>& OrderEntry::layout() {
  static const Layout<OrderEntry> layout{
      kLength,
      {BW_NUMBER(OrderEntry, client_record, 0, 8, Enc::D), BW_TEXT(OrderEntry, tk_code, 8, 3, Enc::T)}};
  return layout;
}

}  // namespace bw
