// Gathering the fee recap by its key and printing it.
#include "statement/fee_recap.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/layout.h"
#include "data/record.h"
#include "data/text.h"
#include "data/work_files.h"

namespace bw {

namespace {
// Sums a client's charges into numbered slots of a work file, one slot per key, and prints them as
// a table. add() turns a charge into a key, finds or appends it in keys_ and adds to the record at
// that position plus one; print() sorts the positions by key and prints hours, average rate and
// amount. A slot must be zero before it is reused, so print() zeroes each slot it has printed, and
// clear() zeroes those still in use when printing stopped early.
constexpr double kTimekeeperScale = 1e8;
constexpr double kNoRate = 0.5;  // the key of entries with too little amount or time for a rate

struct Columns {
  int name, hours, rate, amount;  // 0: not printed
};
Columns columns_of(char code) {
  if (code == 'S') return {20, 41, 0, 0};
  if (code == 'R') return {0, 16, 29, 42};
  return {6, 28, 41, 54};
}
}  // namespace

double recap_rate(Money amount, double hours) {
  // Hours are hundredths, so cents / hours × 100 is cents per hour: 15000 cents over 150
  // hundredths gives 10000. Hours must not be zero; both callers test that first.
  return std::floor(static_cast<double>(amount.cents()) / hours * 100 + 0.5);
}

double FeeRecap::key_of(int timekeeper, double hours, Money amount) {
  const bool no_rate = amount < Money::of_cents(1) || hours < 1;
  switch (format_.recap) {
    case 'L':
      return static_cast<double>(
          parse_number(sources_.references.timekeeper(sources_.empl, timekeeper).level.substr(0, 1)));
    case 'R': return no_rate ? kNoRate : recap_rate(amount, hours);
    case 'B':
      // Timekeeper 12 at 10000 cents an hour gives 1200010000. Hours below 1 add 0 and an amount
      // below one cent adds 0.5, so both sort ahead of that timekeeper's rates of a cent or more.
      return timekeeper * kTimekeeperScale + (hours < 1 ? 0 : no_rate ? kNoRate : recap_rate(amount, hours));
    default: return timekeeper;
  }
}

void FeeRecap::add(int timekeeper, double hours, Money amount) {
  if (!active() || (hours == 0 && amount == Money())) return;
  const double key = key_of(timekeeper, hours, amount);
  // Exact comparison of doubles works here because a key is a whole number or a whole number plus
  // 0.5.
  auto found = std::find(keys_.begin(), keys_.end(), key);
  if (found == keys_.end()) found = keys_.insert(keys_.end(), key);
  const long long slot = found - keys_.begin() + 1;
  // A slot past the records written at the start of the run begins at zero.
  RecapSlot figures;
  if (slot <= sources_.slots.count_from_length()) figures = decode<RecapSlot>(sources_.slots.read(slot));
  figures.units += hours;
  figures.amount += amount.stored();
  sources_.slots.write(slot, encode(figures));
}

std::string FeeRecap::label_of(double key) {
  if (format_.recap == 'L') {
    const int level = static_cast<int>(key);
    // A level outside 1 to 9 has no name and prints blank.
    return level >= 1 && level <= 9 ? trimmed_right(sources_.level_names[static_cast<std::size_t>(level - 1)]) : "";
  }
  // Undoes key_of(): floor(1200010000 / 1e8) is timekeeper 12.
  const double timekeeper = format_.recap == 'B' ? std::floor(key / kTimekeeperScale) : key;
  return trimmed_right(sources_.references.timekeeper(sources_.empl, static_cast<long long>(timekeeper)).name);
}

void FeeRecap::print_headings() {
  const Columns c = columns_of(format_.recap);
  const bool names = format_.recap != 'R' && format_.recap != 'L';
  const bool money = format_.recap != 'S';
  // The headings, then each underlined with dashes of its length.
  for (const bool underline : {false, true}) {
    const auto put = [&](int column, bool right, std::string_view heading) {
      const std::string text = underline ? std::string(heading.size(), '-') : std::string(heading);
      if (right) printer_.print_right(column, text);
      else printer_.print_text(column, text);
    };
    if (names) put(c.name, false, texts_.name_heading);
    // The hours print 10 wide from c.hours, so the right-aligned heading ends at c.hours + 9.
    put(c.hours + 9, true, texts_.hours_heading);
    if (money) {
      put(c.rate + 12, true, texts_.rate_heading);
      put(c.amount + 12, true, texts_.amount_heading);
    }
    printer_.end_line();
  }
}

bool FeeRecap::print() {
  if (!active()) return true;
  if (!page_.room_for(6)) return false;
  printer_.end_line();
  const std::string_view title = texts_.title;
  if (title.size() > 1) {
    // Centred over columns 6 to 65, a half column rounded up.
    const int column = 6 + static_cast<int>(std::floor((60.0 - static_cast<double>(title.size())) / 2 + 0.5));
    // A title of 13 characters gives floor(23.5 + 0.5) = 24 and so starts at column 30.
    printer_.print_text(column, title);
    printer_.end_line();
    printer_.print_text(column, std::string(title.size(), '-'));
    printer_.end_line();
  }
  print_headings();

  // Slots in ascending key order; each printed slot is written back as zeros.
  std::vector<std::size_t> order(keys_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys_[a] < keys_[b]; });
  const Columns c = columns_of(format_.recap);
  for (const std::size_t index : order) {
    if (!page_.room_for(0)) return false;
    const long long slot = static_cast<long long>(index) + 1;
    const RecapSlot figures = decode<RecapSlot>(sources_.slots.read(slot));
    if (c.name != 0) printer_.print_text(c.name, label_of(keys_[index]));
    printer_.print_amount(c.hours, 10.2, figures.units);
    if (format_.recap != 'S') {
      const Money amount = Money::from_stored(figures.amount);
      // The average is taken anew from the slot's sums; a slot without hours shows 0 instead of
      // dividing by zero.
      const double rate = figures.units > 0 ? recap_rate(amount, figures.units) : 0;
      printer_.print_amount(c.rate, 11.2, rate, {.dollar_sign = true, .commas = true});
      printer_.print_amount(c.amount, 13.2, figures.amount, {.dollar_sign = true, .commas = true});
    }
    printer_.end_line();
    zero_slot(slot);
  }
  // Reached only when every slot was printed; after an early return keys_ still names the slots
  // that clear() has to zero.
  keys_.clear();
  return true;
}

void FeeRecap::zero_slot(long long slot) {
  sources_.slots.write(slot, encode(RecapSlot{}));
}

void FeeRecap::clear() {
  for (long long slot = 1; slot <= static_cast<long long>(keys_.size()); ++slot) zero_slot(slot);
  keys_.clear();
}

}  // namespace bw
