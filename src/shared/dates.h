// Dates as MMDDYY text: the date entry field, the century digit, the comparison form and day numbers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shared/field_editor.h"

namespace bw {

// The last day before the pivot (YYMMDD): years 00-69 are the 2000s, 70-99 the 1900s.
inline constexpr std::string_view kPivotDate = "691231";

// A date as its three two-character parts.
struct DateParts {
  std::string mm = "MM";
  std::string dd = "DD";
  std::string yy = "YY";
  static DateParts from_mmddyy(std::string_view mmddyy);
  std::string mmddyy() const { return mm + dd + yy; }
  std::string display() const { return mm + "/" + dd + "/" + yy; }
};

struct DateEntryResult {
  bool back = false;  // the user backed out of the month
  PageCode page = PageCode::None;
  bool clear = false;
  // Whether a date was entered or kept (not back, abort, page or clear).
  bool accepted = false;
};

// Options the caller allows on the month field (escape, page keys, clear).
struct DateEntryOptions {
  bool escape_allowed = false;
  bool page_keys_allowed = false;
  bool clear_allowed = false;
  // A date that may stay unset: its parts keep the placeholders "MM", "DD", "YY". Month
  // and day may then read 0 only as their placeholder, the year not below 1 unless typed
  // "00", and a date with some parts set and others not is refused with the bell.
  bool placeholders = false;
};

// Asks month, day and year at the position (row x 100 + column - 1); the parts are
// changed only when a whole date is accepted. Escape on the month sets the abort flag.
DateEntryResult date_entry(Screen& screen, int position, DateParts& date, DateEntryOptions options = {});
// MM/DD/YY at the position, the parts in the normal colour and the slashes in the input colour.
void show_date(Screen& screen, int position, const DateParts& date);

// Six digits naming a day of the calendar: month 1-12, a day the month has, February 29
// only in a year divisible by 4 (year 00 is).
bool is_calendar_date(std::string_view mmddyy);

// "1" for years below 70 (the 2000s), "0" otherwise.
std::string century_digit(std::string_view yy);
// The century digit and YYMMDD: seven characters that compare as text in date order.
std::string comparison_form(std::string_view mmddyy);
// The same seven characters as fixed bytes, for a pass that makes one per entry.
using ComparisonBytes = std::array<char, 7>;
ComparisonBytes comparison_bytes(std::string_view mmddyy);
// YY x 365 + days before the month + DD, with 36500 added for years below 70; leap days
// are not counted, so only differences of day numbers mean anything. 0 for an empty date.
// (The aging calculation counts days its own way: aging_day_number, aging/aging_dates.h.)
long day_number(std::string_view mmddyy);

}  // namespace bw
