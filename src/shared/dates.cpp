// Dates as MMDDYY text: the date entry field, the century digit, the comparison form and day numbers.
#include "shared/dates.h"

#include <algorithm>
#include <array>

#include "data/month_table.h"
#include "data/record.h"
#include "data/text.h"

namespace bw {
namespace {

int two_digits(std::string_view text) { return static_cast<int>(parse_number(text)); }

int largest_day(int month) {
  if (month == 2) return 29;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

// February 29 only in a year divisible by 4 (year 00 is).
bool february_day_too_large(const DateParts& date) {
  return two_digits(date.mm) == 2 && two_digits(date.dd) > 28 && two_digits(date.yy) % 4 != 0;
}

bool day_fits_month(const DateParts& date) {
  const int day = two_digits(date.dd);
  return day >= 1 && day <= largest_day(two_digits(date.mm)) && !february_day_too_large(date);
}

// With placeholders a part that reads 0 is refused (with the bell) unless it is `kept`,
// its placeholder (the year's "00" is a year, its "YY" cannot stay).
bool refused_as_zero(Screen& screen, const DateEntryOptions& options, const FieldResult& part, std::string_view kept) {
  if (!options.placeholders || part.number != 0 || part.value == kept) return false;
  screen.bell();
  return true;
}

// Some parts set and others still placeholders.
bool partly_set(const DateParts& date) {
  const int unset = (date.mm == "MM") + (date.dd == "DD") + (date.yy == "YY");
  return unset != 0 && unset != 3;
}

FieldRequest part_field(int position, const char* type, const std::string& value, double minimum, double maximum) {
  FieldRequest request{.position = position, .type = type, .size = 2, .value = value};
  request.minimum = minimum;
  request.maximum = maximum;
  return request;
}

}  // namespace

DateParts DateParts::from_mmddyy(std::string_view mmddyy) {
  const std::string text = fit_left(mmddyy, 6);
  return {text.substr(0, 2), text.substr(2, 2), text.substr(4, 2)};
}

bool is_calendar_date(std::string_view mmddyy) {
  if (mmddyy.size() != 6 || mmddyy.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const DateParts date = DateParts::from_mmddyy(mmddyy);
  const int month = two_digits(date.mm);
  return month >= 1 && month <= 12 && day_fits_month(date);
}

void show_date(Screen& screen, int position, const DateParts& date) {
  Console& console = screen.console();
  const int row = position / 100, column = position % 100 + 1;
  console.put_text(row, column, date.mm, screen.normal());
  console.put_text(row, column + 2, "/", screen.input());
  console.put_text(row, column + 3, date.dd, screen.normal());
  console.put_text(row, column + 5, "/", screen.input());
  console.put_text(row, column + 6, date.yy, screen.normal());
}

DateEntryResult date_entry(Screen& screen, int position, DateParts& date, DateEntryOptions options) {
  DateParts entry = date;
  enum class Step { Month, Day, Year } step = Step::Month;
  DateEntryResult result;
  show_date(screen, position, entry);
  while (true) {
    if (step == Step::Month) {
      FieldRequest month = part_field(position, "SN", entry.mm, options.placeholders ? 0 : 1, 12);
      month.escape_allowed = options.escape_allowed;
      month.page_keys_allowed = options.page_keys_allowed;
      month.clear_allowed = options.clear_allowed;
      const std::string shown = field_text(month);
      const FieldResult r = input_field(screen, month);
      if (!r.accepted()) {
        result.back = r.back;
        result.page = r.page;
        result.clear = r.clear;
        show_date(screen, position, date);  // the screen keeps showing the date that was kept
        return result;
      }
      // Enter on the untouched month keeps the date as shown; a month typed over goes on
      // to the day even when the cursor was taken back to the first position. A month
      // changed earlier in this entry (the user then backed out of the day) keeps the date
      // only when its day fits that month.
      const bool untouched = r.cursor == 0 && r.value == shown;
      if (refused_as_zero(screen, options, r, "MM")) continue;
      entry.mm = r.value;
      if (untouched && (entry.mmddyy() == date.mmddyy() || day_fits_month(entry))) break;
      step = Step::Day;
    } else if (step == Step::Day) {
      FieldRequest day = part_field(position + 3, "SN", entry.dd, options.placeholders ? 0 : 1, 31);
      const FieldResult r = input_field(screen, day);
      if (r.back) {
        step = Step::Month;
        continue;
      }
      if (refused_as_zero(screen, options, r, "DD")) continue;
      if (r.number > largest_day(two_digits(entry.mm))) {
        screen.bell();
        continue;
      }
      entry.dd = r.value;
      step = Step::Year;
    } else {
      FieldRequest year = part_field(position + 6, "N", entry.yy, 0, 99);
      const FieldResult r = input_field(screen, year);
      if (r.back) {
        step = Step::Day;
        continue;
      }
      if (refused_as_zero(screen, options, r, "00")) continue;
      entry.yy = r.value;
      if (february_day_too_large(entry)) {
        entry.dd = "28";
        screen.bell();
        show_date(screen, position, entry);
        step = Step::Month;
        continue;
      }
      if (options.placeholders && partly_set(entry)) {
        screen.bell();
        show_date(screen, position, entry);
        step = Step::Month;
        continue;
      }
      break;
    }
  }
  date = entry;
  show_date(screen, position, date);
  result.accepted = true;
  return result;
}

std::string century_digit(std::string_view yy) { return two_digits(yy) < 70 ? "1" : "0"; }

ComparisonBytes comparison_bytes(std::string_view mmddyy) {
  // The parts as DateParts::from_mmddyy reads them (cut or padded to six), rearranged.
  std::array<char, 6> padded;
  const char* date = mmddyy.data();
  if (mmddyy.size() < padded.size()) {
    padded.fill(' ');
    std::copy_n(mmddyy.begin(), mmddyy.size(), padded.begin());
    date = padded.data();
  }
  const unsigned tens = static_cast<unsigned char>(date[4]) - static_cast<unsigned>('0');
  const unsigned ones = static_cast<unsigned char>(date[5]) - static_cast<unsigned>('0');
  const int year = tens <= 9 && ones <= 9 ? static_cast<int>(tens * 10 + ones) : two_digits(std::string_view(date + 4, 2));
  return {year < 70 ? '1' : '0', date[4], date[5], date[0], date[1], date[2], date[3]};
}

std::string comparison_form(std::string_view mmddyy) {
  const ComparisonBytes bytes = comparison_bytes(mmddyy);
  return std::string(bytes.data(), bytes.size());
}

long day_number(std::string_view mmddyy) {
  const DateParts date = DateParts::from_mmddyy(mmddyy);
  const int month = two_digits(date.mm);
  // A month outside 1-12 (a damaged or placeholder date) counts no days before it.
  const int before = month >= 0 && month <= 12 ? kMonthTable[static_cast<std::size_t>(month)] : 0;
  long number = two_digits(date.yy) * 365L + before + two_digits(date.dd);
  if (number > 0 && number < 25551) number += 36500;
  return number;
}

}  // namespace bw
