// What the fee, cost and payment sections print alike: the date key of an entry, dash runs,
// the tax of a base, and an entry's description lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/money.h"
#include "data/record_file.h"
#include "shared/dates.h"
#include "statement/section_context.h"

namespace bw {

inline constexpr int kDescriptionColumn = 10;
inline constexpr int kAmountColumn = 65;
inline constexpr int kAmountEnd = 73;
inline constexpr int kReferenceEnd = 78;

// The date key of an entry dated MMDDYY: the century digit and YYMMDD, compared as text.
std::string entry_date_key(std::string_view mmddyy);
// The same key as fixed bytes, and those bytes as the text they compare as.
using DateKey = ComparisonBytes;
DateKey entry_date_bytes(std::string_view mmddyy);
inline std::string_view key_text(const DateKey& key) { return {key.data(), key.size()}; }

// A sort key's date part and place in the chain: value(date key) × 10^4 + sequence.
double dated_sort_key(std::string_view date_key, long long sequence);
// The sequence number a sort key ends in: its last four digits.
long long sequence_of(double key);

// One longer than the value's digits (of its whole cents or hundredths), at least 4.
std::string_view dash_run(double value);

// The tax of a base at the rate: rounded on the magnitude, so a credit's tax is the
// charge's tax negated.
Money tax_of_base(Money base, double rate);

// The description an entry prints: its own lines (from `desc_first` in the description
// file, read into `own_lines`) or else its transaction code's, without the lines that start
// with "*". A section that keeps `own_lines` from entry to entry keeps their room.
const std::vector<std::string>& entry_description(SectionContext& context, const RecordFile& descriptions,
                                                  double desc_first, long long code,
                                                  std::vector<std::string>& own_lines);
// A transaction code's description lines without those that start with "*".
const std::vector<std::string>& code_description(SectionContext& context, long long code);

// Lines at the description column, each after the page check for running text and the key
// check, separated by line ends; the last one is left open for the figures. False when the
// operator aborted.
bool print_description(SectionContext& context, const std::vector<std::string>& lines);

// The early start of a section: a previous balance of more than a cent that zero-balance
// statements show starts the statement before any entry, unless the run bills active
// clients only.
bool early_start_due(const StatementRun& run, bool statement_begun);

// The key check; false when the operator aborted.
bool abort_poll(StatementPrinter& printer);

}  // namespace bw
