// The statement program's per-station work files: sort, paragraph, recap, summary and
// ordered-pair records. None has a header record; record n is entry n.
#pragma once

#include <string>

#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

// k7sortNN.dta: a sort key and the record number of the entry it sorts.
struct SortEntry {
  static constexpr int kLength = 16;
  static constexpr int kKeyOffset = 0, kRecordOffset = 8;  // a run is read and written field by field
  Record raw{kLength};
  double sort_key = 0;
  double entry_record = 0;
  static const Layout<SortEntry>& layout();
};

// k7paraNN.dta: one paragraph line of the fee section.
struct ParagraphLine {
  static constexpr int kLength = 50;
  Record raw{kLength};
  std::string text;
  static const Layout<ParagraphLine>& layout();
};

// k7esubNN.dta: record k is recap slot k.
struct RecapSlot {
  static constexpr int kLength = 16;
  static constexpr int kSlots = 999;
  Record raw{kLength};
  double units = 0;   // hundredths of an hour
  double amount = 0;  // cents
  static const Layout<RecapSlot>& layout();
};

// Writes the recap slots 1-999 as two zero doubles each, as every run starts.
void clear_recap_slots(RecordFile& file);

// k7subNN.dta: one entry of the summary (cover) statement.
struct SummaryEntry {
  static constexpr int kLength = 216;
  Record raw{kLength};
  std::string description;  // the client number text, a blank and `work_desc`, or `work_desc`
  std::string misc1, misc2, misc3;
  double previous_balance = 0;
  double fees = 0;           // with fee tax, and fee credits where the statement counts them
  double expenses = 0;       // the same for expenses
  double advances = 0;       // and for advances
  double other_credits = 0;  // other credits + finance charge
  double balance_due = 0;
  static const Layout<SummaryEntry>& layout();
};

// k7ordNN.key: a client record number and the client's timekeeper code.
struct OrderEntry {
  static constexpr int kLength = 11;
  Record raw{kLength};
  double client_record = 0;
  std::string tk_code;  // three characters, written without a leading blank
  static const Layout<OrderEntry>& layout();
};

}  // namespace bw
