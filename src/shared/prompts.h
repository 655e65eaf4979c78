// One-line questions on a program screen: a field, a letter, a date, and their small helpers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "data/text.h"
#include "shared/dates.h"
#include "shared/field_editor.h"
#include "shared/screen.h"

namespace bw {

enum class Answer { Accepted, Back, Escape };

// Text at row, column in the normal colour.
void show_prompt(Screen& screen, int row, int column, std::string_view text);
// `count` blanks from row, column (to the end of the row when `count` is 0).
void blank_row(Screen& screen, int row, int column = 1, int count = 0);

// Row 23: `hint` centred in 78 columns (a blank `hint` clears the row); a longer hint is
// broken in two and goes on centred at row 24.
void show_hint_line(Screen& screen, const std::string& hint);

struct FieldOptions {
  bool escape_allowed = false;
  bool page_keys_allowed = false;
  double minimum = 0;
  double maximum = 0;  // 0: no range
};
// One field of the field editor at row, column (counted from 1).
FieldResult ask_field(Screen& screen, int row, int column, const std::string& type, FieldSize size,
                      const std::string& value, FieldOptions options = {});

// A one-letter question at row, column: the answer is upper-cased and shown so, and an
// answer outside `accepted` asks again. `value` is the default and, when accepted, the answer.
Answer ask_letter(Screen& screen, int row, int column, std::string& value, std::string_view accepted,
                  bool escape_allowed = false);

// A one-letter question whose answers stand for values: each accepted letter with the
// value it gives. The current value's letter is the default; an accepted answer sets it.
template <class T>
struct Choice {
  char letter;
  T value;
};
template <class T>
Answer ask_choice(Screen& screen, int row, int column, T& value, std::initializer_list<Choice<T>> choices,
                  bool escape_allowed = false) {
  std::string letters, answer;
  for (const Choice<T>& choice : choices) {
    letters += choice.letter;
    if (choice.value == value) answer = std::string(1, choice.letter);
  }
  const Answer result = ask_letter(screen, row, column, answer, letters, escape_allowed);
  if (result == Answer::Accepted)
    for (const Choice<T>& choice : choices)
      if (answer[0] == choice.letter) value = choice.value;
  return result;
}
// "Y" or "N" as true or false.
Answer ask_yes_no(Screen& screen, int row, int column, bool& value, bool escape_allowed = false);

// A date at row, column by the date entry rules; back from the month gives Back.
Answer ask_date(Screen& screen, int row, int column, DateParts& date);

}  // namespace bw
