// Per-client special rates k7clrate.dta: a header record, then records in ascending client
// number, each with 24 slots of a 3-character code and a single rate.
#pragma once

#include <array>
#include <string>

#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

struct SpecialRates {
  static constexpr int kLength = 176;
  static constexpr int kSlots = 24;
  Record raw{kLength};
  double client_no = 0;
  // Slot k (from 0) lies at 8 + 7k: the code (T, 3), then the rate (S). Codes and rates
  // belong to programs outside this system; the field names are slot_code_1 .. slot_rate_24.
  std::array<std::string, kSlots> slot_code;
  std::array<double, kSlots> slot_rate{};
  static const Layout<SpecialRates>& layout();
};

// The data position (from 1; file record = position + 1) of the client's record, or 0.
// Binary search over the header count of records kept in ascending client number.
long long find_special_rates(const RecordFile& file, double client_no);

// Special rates are in use when the header count is above 0. Then, when the client has a
// record, each of its 24 slots becomes three spaces and a zero single and the record is
// written back with its client number. Returns whether a record was cleared.
bool clear_special_rates(RecordFile& file, double client_no);

}  // namespace bw
