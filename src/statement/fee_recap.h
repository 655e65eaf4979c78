// The fee recap: hours, average hourly rate and amount per timekeeper, rate, timekeeper
// and rate, or timekeeper level, gathered in k7esubNN.dta while the fee section prints and
// printed after the fee total.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/money.h"
#include "data/record_file.h"
#include "statement/fee_format.h"
#include "statement/page_layout.h"
#include "statement/reference_cache.h"
#include "statement/statement_printer.h"

namespace bw {

// Views of the run's header texts, which outlive every statement of the run.
struct RecapTexts {
  std::string_view title, name_heading, hours_heading, rate_heading, amount_heading;
};

// The average in cents per hour: floor(amount / hours × 100 + 0.5).
double recap_rate(Money amount, double hours);

class FeeRecap {
 public:
  struct Sources {
    RecordFile& slots;  // k7esubNN.dta: record k holds the hours and amount of slot k
    const RecordFile& empl;
    ReferenceCache& references;
    const std::array<std::string, 9>& level_names;
  };

  FeeRecap(Sources sources, StatementPrinter& printer, PageLayout& page, const FeeFormat& format,
           const RecapTexts& texts)
      : sources_(sources), printer_(printer), page_(page), format_(format), texts_(texts) {}

  // Adds a charge (no credit, no progress amount) to the slot of its key; nothing for an
  // entry with neither hours nor amount, or when the format prints no recap.
  void add(int timekeeper, double hours, Money amount);
  // The title, the headings and one line per slot in ascending key order; every printed
  // slot is zero again afterwards. False when the operator aborted.
  bool print();
  // Every slot in use is zero again and free: the recap of an aborted section does not
  // reach the next statement's.
  void clear();

 private:
  bool active() const { return !format_.progress && format_.recap != 'N'; }
  double key_of(int timekeeper, double hours, Money amount);
  std::string label_of(double key);
  void print_headings();
  void zero_slot(long long slot);

  Sources sources_;
  StatementPrinter& printer_;
  PageLayout& page_;
  const FeeFormat& format_;
  const RecapTexts& texts_;
  std::vector<double> keys_;  // slot k + 1 holds the key keys_[k]
};

}  // namespace bw
