// Production layouts: month slots, whole monthly records and the code and category totals.
#include "data/production_file.h"

#include <algorithm>

namespace bw {

// Production records are turned into structs and back, and record numbers are computed for the
// totals. A monthly record is cut into slots that are decoded one by one; writing encodes them
// back to the same places.
const Layout<ProductionSlot>& ProductionSlot::layout() {
  using R = ProductionSlot;
  // Bytes 28 to 35 of a slot have no field in this table.
  static const Layout<R> layout{
      kLength,
      {
          BW_NUMBER(R, billed_units, 0, 4, Enc::S), BW_NUMBER(R, billed_amount, 4, 8, Enc::D),
          BW_NUMBER(R, writeups, 12, 8, Enc::D), BW_NUMBER(R, writedowns, 20, 8, Enc::D),
          BW_NUMBER(R, worked_units, 36, 4, Enc::S), BW_NUMBER(R, worked_value, 40, 8, Enc::D),
          BW_NUMBER(R, nocharge_units, 48, 4, Enc::S), BW_NUMBER(R, nocharge_amount, 52, 8, Enc::D),
      }};
  return layout;
}

const Layout<ProductionTotal>& ProductionTotal::layout() {
  using R = ProductionTotal;
  static const Layout<R> layout{
      kLength, {BW_NUMBER(R, units, 0, 8, Enc::D), BW_NUMBER(R, amount, 8, 8, Enc::D)}};
  return layout;
}

MonthlyProduction decode_monthly_production(const Record& raw) {
  MonthlyProduction p;
  p.raw = raw;
  for (int s = 0; s < MonthlyProduction::kMonths; ++s) {
    // Slot 2 takes bytes 120 to 179. The record must hold all 720 bytes, as its length is not
    // checked here.
    auto first = raw.bytes().begin() + s * ProductionSlot::kLength;
    p.slots[s] = decode<ProductionSlot>(Record({first, first + ProductionSlot::kLength}));
  }
  return p;
}

Record encode_monthly_production(const MonthlyProduction& production) {
  // The twelve slots cover all 720 bytes, so a change made only in production.raw is overwritten.
  Record out = production.raw;
  for (int s = 0; s < MonthlyProduction::kMonths; ++s) {
    Record slot = encode(production.slots[s]);
    std::copy(slot.bytes().begin(), slot.bytes().end(), out.data() + s * ProductionSlot::kLength);
  }
  return out;
}

MonthlyProduction read_monthly_production(const RecordFile& file, long long record) {
  return decode_monthly_production(file.read(record));
}

void write_monthly_production(RecordFile& file, long long record, const MonthlyProduction& production) {
  file.write(record, encode_monthly_production(production));
}

long long code_production_record(long long tk, long long code, long long transaction_codes) {
  // With 40 codes, timekeeper 3 and code 5 give 2 * 40 + 5 = 85. Both count from 1, and a code
  // above transaction_codes would land among the next timekeeper's records.
  return (tk - 1) * transaction_codes + code;
}

long long category_production_record(long long tk, long long category, long long categories) {
  // With 10 categories, timekeeper 2 starts at record 11.
  return (tk - 1) * categories + category;
}

}  // namespace bw
