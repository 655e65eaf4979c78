// Laying out the client sheet from the screen tables and sending it to the printer.
#include "client/client_sheet.h"

#include <string_view>

#include "data/text.h"
#include "shared/dates.h"
#include "shared/numeric_display.h"

namespace bw {

namespace {

// Lines of text with things put at columns; a column already passed is kept one blank apart.
class SheetLines {
 public:
  // Columns count from 1, so text for column 19 after the seven characters of "CLIENT:" gets 11
  // blanks in front. A column of 0 must not be passed, as the subtraction would wrap to a huge
  // width.
  void at(int column, std::string_view text) {
    const auto wanted = static_cast<std::size_t>(column - 1);
    line_ += line_.size() <= wanted ? std::string(wanted - line_.size(), ' ') : std::string(" ");
    line_ += text;
  }
  // Called with nothing on the line, this adds a blank line, which is how the sheet gets its gaps.
  void end_line() {
    lines_.push_back(trimmed_right(line_));
    line_.clear();
  }
  std::vector<std::string> finish() {
    if (!line_.empty()) end_line();
    return std::move(lines_);
  }

 private:
  std::string line_;
  std::vector<std::string> lines_;
};

void print_field(SheetLines& sheet, const FormField& field) {
  const FieldLook look = field.current();
  if (look.prompt_pos != 0) sheet.at(position_column(look.prompt_pos), look.prompt);
  if (look.entry_pos == 0) return;
  const int column = position_column(look.entry_pos);
  const std::string value = field.value.get();
  // A text supplied by the look wins over the field's type. A decimal starts one column early and
  // is one wider, so its right edge stays put: width 11 at column 19 and width 12 at column 18
  // both end at column 29.
  if (look.shown)
    sheet.at(column, *look.shown);
  else if (look.type == "M")
    sheet.at(column, DateParts::from_mmddyy(value).display());
  else if (is_decimal_type(look.type))
    sheet.at(column - 1, format_units(value.empty() ? 0 : std::stoll(value), {look.size.width + 1, look.size.decimals}));
  else
    sheet.at(column, fit_left(value, look.size.width));
}

}  // namespace

std::vector<std::string> client_sheet_lines(const ClientSession& s) {
  SheetLines sheet;
  sheet.at(1, "DATE PRINTED: " + DateParts::from_mmddyy(s.settings.today).display());
  sheet.end_line();
  sheet.end_line();
  sheet.at(1, s.settings.client_word + ":");
  sheet.at(19, trimmed(s.formatted_number(s.record.client_no)));
  sheet.end_line();
  // Starting at 3 makes row 4 of screen 1 end one more line, which leaves a blank line under the
  // client number. The value carries over between screens: screen 2 begins at row 5, below the 19
  // reached before, so no second line end is added to the one made at the change of screen.
  int last_row = 3;
  for (int n = 1; n <= s.last_screen(); ++n) {
    if (n >= 2) sheet.end_line();
    if (n == 3) {
      sheet.at(22, "*** BILLING STATEMENT OPTIONS ***");
      sheet.end_line();
      sheet.end_line();
    }
    for (const FormField& field : s.forms[static_cast<std::size_t>(n - 1)].fields) {
      // The first line end closes the budget line and the second leaves a blank one. The headings
      // then stand alone, because the step to row 12 ends their line as well.
      if (n == 2 && field.number == kFirstBalanceField) {
        sheet.end_line();
        sheet.end_line();
        for (auto [column, heading] : {std::pair{26, "FEES"}, {35, "EXPENSES"}, {49, "ADVANCES"}, {59, "FINANCE CHG"}})
          sheet.at(column, heading);
      }
      if (n == 3 && field.number == 18) sheet.end_line();
      const FieldLook look = field.current();
      // A field without a prompt takes its row from its entry, which keeps the four amounts due on
      // one line.
      const int row = position_row(look.prompt_pos != 0 ? look.prompt_pos : look.entry_pos);
      if (row > last_row) sheet.end_line();
      last_row = row;
      print_field(sheet, field);
    }
  }
  return sheet.finish();
}

void print_client_sheet(ClientSession& s, ErrorHandler& errors) {
  const PrinterSettings& printer = s.settings.printer;
  const std::vector<std::string> lines = client_sheet_lines(s);
  Screen& screen = s.screen;
  OutputChannel out = errors.open_printer(printer.device, OutputFile::Mode::Append);
  errors.write_all(out, printer.sheet_setup_codes, true);
  for (int k = 0; k < printer.sheet_top_lines; ++k) errors.write_all(out, "\r\n", true);
  for (const std::string& line : lines) {
    // Takes all waiting keys before each line, so an Esc typed behind other keys still counts; the
    // other keys are lost.
    bool escaped = false;
    while (const auto key = screen.console().poll_key()) escaped = escaped || screen.is_escape(*key);
    if (escaped) break;
    errors.write_all(out, line + "\r\n", true);
  }
  errors.write_all(out, "\f", true);
  errors.close(out, true);
}

}  // namespace bw
