// The batch screen: output and dates, copies, minimum amounts, ranges, orders and billing rules.
#include "statement/batch_screen.h"

#include "data/record.h"
#include "statement/client_selection.h"

namespace bw {

namespace {
int length(const std::string& text) { return static_cast<int>(text.size()); }

enum class FieldEnd { Accepted, Back };

// A numeric field; `value` takes the accepted text, or for a decimal field its number
// result (units of the last decimal) as text. A range bells and asks again.
FieldEnd ask_number(Screen& screen, int row, int column, const std::string& type, FieldSize size, std::string& value,
                    double minimum = 0, double maximum = 0) {
  const FieldResult result = ask_field(screen, row, column, type, size, value, {.minimum = minimum, .maximum = maximum});
  if (result.back) return FieldEnd::Back;
  value = type == "N" ? result.value : std::to_string(result.number);
  return FieldEnd::Accepted;
}

// A name of the range: eight characters, upper-cased.
FieldEnd ask_name(Screen& screen, int row, int column, std::string& value) {
  const FieldResult result = ask_field(screen, row, column, "A", 8, value);
  if (result.back) return FieldEnd::Back;
  value = upper_cased(result.value);
  show_prompt(screen, row, column, value);
  return FieldEnd::Accepted;
}
}  // namespace

ScreenStatus BWSTBSCN(StatementScreenContext& context) {
  Screen& screen = context.screen;
  StatementRun& run = context.run;
  const MenuCommon& settings = context.settings;
  const bool final_run = !context.config.run_mode.draft;
  const std::string& client_label = settings.client_word;
  const std::string& tk_label = settings.timekeeper_word;
  const double highest_code = settings.timekeepers;
  const FieldSize number_size = context.config.number_format.field_size();

  draw_run_frame(context);
  int step = 1;
  for (;;) {
    switch (step) {
      case 1:
      case 13:
        if (ask_output_and_dates(context, 0, step == 13) == Answer::Escape) return ScreenStatus::Leave;
        step = 14;
        break;
      case 14:
        show_prompt(screen, 8, 1, "NUMBER OF COPIES? (1-9): ");
        step = ask_number(screen, 8, 26, "N", 1, run.copies, 1, 9) == FieldEnd::Back ? 13 : 15;
        break;
      case 15:
        show_prompt(screen, 9, 1, "MINIMUM FEE AMOUNT TO BILL: ");
        step = ask_number(screen, 9, 29, "D", 7.2, run.min_fee_amount) == FieldEnd::Back ? 14 : 16;
        break;
      case 16:
        show_prompt(screen, 9, 41, "MINIMUM COST AMOUNT TO BILL: ");
        step = ask_number(screen, 9, 70, "D", 7.2, run.min_cost_amount) == FieldEnd::Back ? 15 : 17;
        break;
      case 17:
        blank_row(screen, 10);
        show_prompt(screen, 10, 1, "PRIMARY OR SECONDARY " + tk_label + "? (P/S):");
        step = ask_choice(screen, 10, 31 + length(tk_label), run.code_kind,
                          {{'P', TimekeeperKind::Primary}, {'S', TimekeeperKind::Secondary}}) == Answer::Back
                   ? 16
                   : 18;
        break;
      case 18:
      case 19: {
        const std::string word = run.code_kind == TimekeeperKind::Primary ? "PRIMARY " : "SECONDARY ";
        const int lengths = length(tk_label) + length(word);
        if (step == 18) {
          blank_row(screen, 10, 1, 40);
          show_prompt(screen, 10, 1, "BEGINNING " + word + tk_label + ":");
          step = ask_number(screen, 10, 13 + lengths, "N", 3, run.first_code, 1, highest_code) == FieldEnd::Back ? 17
                                                                                                                : 19;
        } else {
          blank_row(screen, 10, 41);
          show_prompt(screen, 10, 41, "ENDING " + word + tk_label + ":");
          step = ask_number(screen, 10, 50 + lengths, "N", 3, run.last_code, parse_number(run.first_code),
                            highest_code) == FieldEnd::Back
                     ? 18
                     : 20;
        }
        break;
      }
      case 20:
        show_prompt(screen, 11, 41, tk_label + " ORDER? (Y/N):");
        step = ask_yes_no(screen, 11, 56 + length(tk_label), run.code_order) == Answer::Back ? 19 : 21;
        break;
      case 21:
        blank_row(screen, 12);
        show_prompt(screen, 12, 1, "NUMERICAL OR ALPHABETICAL " + client_label + " ORDER? (N/A):");
        if (ask_choice(screen, 12, 42 + length(client_label), run.client_order,
                       {{'N', ClientOrder::Number}, {'A', ClientOrder::Name}}) == Answer::Back)
          step = 20;
        else
          step = run.client_order == ClientOrder::Number ? 24 : 22;
        break;
      case 22: {
        blank_row(screen, 12);
        show_prompt(screen, 12, 1, "BEGINNING NAME:");
        const std::string previous = run.first_name;
        if (ask_name(screen, 12, 17, run.first_name) == FieldEnd::Back) {
          step = 21;
          break;
        }
        if (run.first_name != previous) run.last_name = run.first_name;
        step = 23;
        break;
      }
      case 23: {
        show_prompt(screen, 12, 41, "ENDING NAME:");
        std::string last = run.last_name;
        if (ask_name(screen, 12, 54, last) == FieldEnd::Back) {
          step = 22;
        } else if (last < run.first_name) {
          screen.bell();
        } else {
          run.last_name = last;
          step = 24;
        }
        break;
      }
      case 24: {
        show_prompt(screen, 13, 1, "BEGINNING " + client_label + ":");
        const std::string previous = run.first_number;
        if (ask_number(screen, 13, 13 + length(client_label), "D", number_size, run.first_number) == FieldEnd::Back) {
          step = run.client_order == ClientOrder::Name ? 23 : 21;
          break;
        }
        if (parse_number(run.first_number) != parse_number(previous)) run.last_number = run.first_number;
        step = 25;
        break;
      }
      case 25: {
        show_prompt(screen, 13, 41, "ENDING " + client_label + ":");
        std::string last = run.last_number;
        if (ask_number(screen, 13, 50 + length(client_label), "D", number_size, last) == FieldEnd::Back) {
          step = 24;
        } else if (parse_number(last) < parse_number(run.first_number)) {
          screen.bell();
        } else {
          run.last_number = last;
          step = 26;
        }
        break;
      }
      case 26:
        step = ask_frequency(screen, 14, run) == Answer::Back ? 25 : 27;
        break;
      case 27:
        show_prompt(screen, 15, 1, "BILL PREVIOUS BALANCE ONLY, ACTIVE ONLY OR BOTH (P,A,B): ");
        if (ask_choice(screen, 15, 58, run.bill_selection,
                       {{'P', BillSelection::PreviousBalanceOnly},
                        {'A', BillSelection::ActiveOnly},
                        {'B', BillSelection::Both}}) == Answer::Back) {
          step = 26;
        } else if (run.bill_selection != BillSelection::PreviousBalanceOnly) {
          run.format_all = false;
          blank_row(screen, 16);
          step = 29;
        } else {
          step = 28;
        }
        break;
      case 28:
        show_prompt(screen, 16, 1, "USE STATEMENT FORMAT FOR ALL " + client_label + "S? (Y/N):");
        step = ask_yes_no(screen, 16, 41 + length(client_label), run.format_all) == Answer::Back ? 27 : 29;
        break;
      case 29:
        show_prompt(screen, 17, 1, "PRINT ZERO BALANCE NO ACTIVITY STATEMENTS? (Y/N):");
        if (ask_yes_no(screen, 17, 51, run.print_zero_balance) == Answer::Back)
          step = run.bill_selection == BillSelection::PreviousBalanceOnly ? 28 : 27;
        else
          step = final_run ? 33 : 30;
        break;
      case 30:
        show_prompt(screen, 18, 1, "USE 'B' FEE FORMAT AND 'Y' COST FORMAT? (Y/N): ");
        step = ask_yes_no(screen, 18, 48, run.use_b_formats) == Answer::Back ? 29 : 31;
        break;
      case 31:
        blank_row(screen, 18, 51);
        show_prompt(screen, 18, 51, "PRINT REF #? (Y/N):" + std::string(10, ' '));
        if (ask_yes_no(screen, 18, 71, run.print_ref_no) == Answer::Back) {
          step = 30;
        } else if (!run.print_ref_no) {
          run.ignore_para = false;
          step = 33;
        } else {
          step = 32;
        }
        break;
      case 32:
        blank_row(screen, 18, 51);
        show_prompt(screen, 18, 51, "IGNORE PARA FORMAT? (Y/N):");
        step = ask_yes_no(screen, 18, 78, run.ignore_para) == Answer::Back ? 31 : 33;
        break;
      case 33: {
        show_prompt(screen, 19, 1, "OK? (Y/N):");
        std::string ok;
        const Answer answer = ask_letter(screen, 19, 12, ok, "YN", true);
        if (answer == Answer::Escape) return ScreenStatus::Leave;
        if (answer == Answer::Back) {
          step = final_run ? 29 : run.print_ref_no ? 32 : 31;
        } else if (ok == "N") {
          step = 1;
        } else {
          run.statements_printed = 0;
          blank_row(screen, 19);
          return ScreenStatus::Go;
        }
        break;
      }
    }
  }
}

}  // namespace bw
