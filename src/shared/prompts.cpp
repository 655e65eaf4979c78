// One-line questions on a program screen.
#include "shared/prompts.h"

#include <algorithm>

namespace bw {

namespace {
// The field editor's position code: row × 100 + column − 1.
int position_code(int row, int column) { return row * 100 + column - 1; }
}  // namespace

void show_prompt(Screen& screen, int row, int column, std::string_view text) {
  screen.console().put_text(row, column, text, screen.normal());
}

// A `count` of zero or less means the rest of the row: from column 71 that is kColumns - 70
// blanks, the starting column included.
void blank_row(Screen& screen, int row, int column, int count) {
  const int width = count > 0 ? count : Console::kColumns - column + 1;
  show_prompt(screen, row, column, std::string(static_cast<std::size_t>(width), ' '));
}

FieldResult ask_field(Screen& screen, int row, int column, const std::string& type, FieldSize size,
                      const std::string& value, FieldOptions options) {
  FieldRequest request;
  // Row 5, column 10 becomes 509.
  request.position = position_code(row, column);
  request.type = type;
  request.size = size;
  request.value = value;
  request.escape_allowed = options.escape_allowed;
  request.page_keys_allowed = options.page_keys_allowed;
  request.minimum = options.minimum;
  request.maximum = options.maximum;
  return input_field(screen, request);
}

// `value` changes only on acceptance, so each repeat offers the same default, and Back or Escape
// leaves it untouched.
Answer ask_letter(Screen& screen, int row, int column, std::string& value, std::string_view accepted,
                  bool escape_allowed) {
  for (;;) {
    const FieldResult result = ask_field(screen, row, column, "A", 1, value, {.escape_allowed = escape_allowed});
    // Tested before `back`, so an abort is reported as Escape even if both are set.
    if (screen.aborted()) return Answer::Escape;
    if (result.back) return Answer::Back;
    const std::string answer = upper_cased(result.value.substr(0, 1));
    show_prompt(screen, row, column, answer);
    // A blank is refused even when `accepted` contains one; an empty answer matches no letter and
    // asks again.
    if (answer != " " && accepted.find(answer[0]) != std::string_view::npos) {
      value = answer;
      return Answer::Accepted;
    }
  }
}

Answer ask_yes_no(Screen& screen, int row, int column, bool& value, bool escape_allowed) {
  return ask_choice(screen, row, column, value, {{'Y', true}, {'N', false}}, escape_allowed);
}

// Never returns Escape: a result neither back nor accepted starts the entry again.
Answer ask_date(Screen& screen, int row, int column, DateParts& date) {
  for (;;) {
    const DateEntryResult result = date_entry(screen, position_code(row, column), date);
    if (result.back) return Answer::Back;
    if (result.accepted) return Answer::Accepted;
  }
}

void show_hint_line(Screen& screen, const std::string& hint) {
  constexpr std::size_t kWidth = 78;
  std::string first = hint, rest;
  // A hint wider than the row goes on at row 24, broken after one of its ", ".
  if (hint.size() > kWidth) {
    // The search starts at index 77, so the first part, comma included, fits in 78 characters. A
    // comma at 70 gives 71 characters, and the rest starts at 72, past the blank.
    const auto cut = hint.rfind(", ", kWidth - 1);
    if (cut != std::string::npos) {
      first = hint.substr(0, cut + 1);
      rest = hint.substr(cut + 2);
    }
  }
  int row = 23;
  // Both rows are blanked even when `rest` is empty, which removes the second half of an earlier
  // long hint.
  for (const std::string& part : {first, rest}) {
    blank_row(screen, row);
    // The cap keeps the unsigned subtraction below from wrapping; 20 characters start at column
    // 30.
    const std::size_t shown = std::min(part.size(), kWidth);
    screen.console().put_text(row++, 1 + static_cast<int>((kWidth - shown) / 2), part, screen.input());
  }
}

}  // namespace bw
