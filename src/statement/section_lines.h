// What the fee, cost and payment sections print alike: the date key of an entry, dash runs,
// the tax of a base, and an entry's description lines.
#pragma once

#include <string>
#include <vector>

#include "data/money.h"
#include "data/record_file.h"
#include "statement/section_context.h"

namespace bw {

inline constexpr int kDescriptionColumn = 10;
inline constexpr int kAmountColumn = 65;
inline constexpr int kAmountEnd = 73;
inline constexpr int kReferenceEnd = 78;

// The date key of an entry dated MMDDYY: the century digit and YYMMDD, compared as text.
std::string entry_date_key(const std::string& mmddyy);

// A sort key's date part and place in the chain: value(date key) × 10^4 + sequence.
double dated_sort_key(const std::string& date_key, long long sequence);

// One longer than the value's digits (of its whole cents or hundredths), at least 4.
std::string dash_run(double value);

// The tax of a base at the rate: rounded on the magnitude, so a credit's tax is the
// charge's tax negated.
Money tax_of_base(Money base, double rate);

// The description an entry prints: its own lines (from `desc_first` in the description
// file) or else its transaction code's, without the lines that start with "*".
std::vector<std::string> entry_description(SectionContext& context, const RecordFile& descriptions,
                                           double desc_first, long long code);
// A transaction code's description lines without those that start with "*".
std::vector<std::string> code_description(SectionContext& context, long long code);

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
