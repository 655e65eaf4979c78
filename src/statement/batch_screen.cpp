// The batch screen: output and dates, copies, minimum amounts, ranges, orders and billing rules.
#include "statement/batch_screen.h"

#include "data/record.h"
#include "data/text.h"
#include "shared/form.h"
#include "shared/form_binding.h"
#include "statement/client_selection.h"

namespace bw {

namespace {

int length(const std::string& text) { return static_cast<int>(text.size()); }
// Row and column as a screen position code.
int at(int row, int column) { return row * 100 + column - 1; }

// Makes a field from its two positions, prompt, type and size; the value, limits and rules are
// added by the caller. Entry columns often include the length of a configurable word, so that a
// longer word pushes the entry to the right with its prompt.
FormField question(int prompt_row, int prompt_column, std::string prompt, int entry_row, int entry_column,
                   const char* type, FieldSize size) {
  FormField field;
  field.row = {at(prompt_row, prompt_column), std::move(prompt), at(entry_row, entry_column), type, size};
  return field;
}

// The batch screen as a form: one row per question after the output and dates, each
// with the condition under which it is asked, so that going forward and going back skip
// the same questions.
class BatchForm {
 public:
  // The rules made by build() hold `this` and references into the context, so the object must stay
  // in place, and the context must outlive it, while the form is in use.
  explicit BatchForm(StatementScreenContext& context) : context_(context), run_(context.run) { build(); }

  ScreenStatus ask() {
    draw_run_frame(context_);
    for (;;) {
      // Each pass runs the same form over the same run settings, so an "N" at the last question
      // starts the questions again instead of leaving the screen. Only an escape or an answer
      // other than "N" ends the loop.
      const FormEnd end = run_form(context_.screen, form_);
      if (end.kind == FormEnd::Escape) return ScreenStatus::Leave;
      if (ok_ == "N") continue;
      run_.statements_printed = 0;
      blank_row(context_.screen, 19);
      return ScreenStatus::Go;
    }
  }

 private:
  // The returned reference points into the vector and may dangle after the next add, so finish
  // setting up a field before adding another. Numbers start at 1, which makes a field's index its
  // number less 1.
  FormField& add(FormField field) {
    field.number = static_cast<int>(form_.fields.size()) + 1;
    form_.fields.push_back(std::move(field));
    return form_.fields.back();
  }
  void build();

  StatementScreenContext& context_;
  StatementRun& run_;
  Form form_;
  std::string ok_;
  std::string none_;  // the value of the questions asked their own way
};

// Fields are added in the order they are asked. Rules read `run` when they are called, not when
// they are built, so an answer given earlier on the screen decides what a later question shows,
// allows or skips.
void BatchForm::build() {
  Screen& screen = context_.screen;
  StatementRun& run = run_;
  const MenuCommon& settings = context_.settings;
  const bool draft = context_.config.run_mode.draft;
  const std::string client_label = settings.client_word;
  const std::string tk_label = settings.timekeeper_word;
  const double highest_code = settings.timekeepers;
  const FieldSize number_size = context_.config.number_format.field_size();

  // Steps 1-13, the output and the dates, as one question; back from the copies enters
  // them at the transaction cut-off.
  FormField& output = add(FormField{});
  output.value = bind_slot(none_);
  // The whole group of questions counts as one field: an escape inside it ends as an escape of the
  // form, and any other answer moves on to the copies. `backward` is handed on so that the group
  // can be entered from its far end.
  output.entry = [this](bool backward) {
    const Answer answer = ask_output_and_dates(context_, 0, backward);
    return FieldEntry{answer == Answer::Escape ? FieldEnd::Escape : FieldEnd::Accepted, none_};
  };

  FormField& copies = add(question(8, 1, "NUMBER OF COPIES? (1-9): ", 8, 26, "N", 1));
  copies.value = bind_slot(run.copies);
  copies.minimum = 1;
  copies.maximum = 9;
  add(question(9, 1, "MINIMUM FEE AMOUNT TO BILL: ", 9, 29, "D", 7.2)).value = bind_slot(run.min_fee_amount);
  add(question(9, 41, "MINIMUM COST AMOUNT TO BILL: ", 9, 70, "D", 7.2)).value = bind_slot(run.min_cost_amount);

  FormField& kind = add(question(10, 1, "PRIMARY OR SECONDARY " + tk_label + "? (P/S):", 10, 31 + length(tk_label), "A", 1));
  bind_choices(kind, run.code_kind, {{'P', TimekeeperKind::Primary}, {'S', TimekeeperKind::Secondary}});
  kind.before = [&screen] { blank_row(screen, 10); };

  // The code range: its prompts and entries move with the word PRIMARY or SECONDARY.
  auto kind_word = [&run] { return std::string(run.code_kind == TimekeeperKind::Primary ? "PRIMARY " : "SECONDARY "); };
  // The prompt is empty and the entry position provisional because `look` supplies both from the
  // kind chosen.
  FormField& first_code = add(question(10, 1, "", 10, 1, "N", 3));
  first_code.value = bind_slot(run.first_code);
  first_code.minimum = 1;
  first_code.maximum = highest_code;
  first_code.look = [kind_word, tk_label](FieldLook& look) {
    look.prompt = "BEGINNING " + kind_word() + tk_label + ":";
    // With a timekeeper word of 10 letters and "PRIMARY " (8 with its space), the prompt fills
    // columns 1-29 and the entry is at 13 + 10 + 8 = 31. "SECONDARY " moves it to 33.
    look.entry_pos = at(10, 13 + length(tk_label) + length(kind_word()));
  };
  first_code.before = [&screen] { blank_row(screen, 10, 1, 40); };
  FormField& last_code = add(question(10, 41, "", 10, 41, "N", 3));
  last_code.value = bind_slot(run.last_code);
  last_code.maximum = highest_code;
  last_code.look = [kind_word, tk_label](FieldLook& look) {
    look.prompt = "ENDING " + kind_word() + tk_label + ":";
    look.entry_pos = at(10, 50 + length(tk_label) + length(kind_word()));
  };
  // Fields move while the table grows: the rule finds its own by its place.
  last_code.before = [&screen, &run, this, index = static_cast<std::size_t>(last_code.number - 1)] {
    blank_row(screen, 10, 41);
    // Set each time the question comes up, since the beginning code may have changed after going
    // back: a beginning code of 5 makes 5 the lowest ending code.
    form_.fields[index].minimum = parse_number(run.first_code);
  };

  bind_choices(add(question(11, 41, tk_label + " ORDER? (Y/N):", 11, 56 + length(tk_label), "A", 1)), run.code_order,
               {{'Y', true}, {'N', false}});

  FormField& order = add(question(12, 1, "NUMERICAL OR ALPHABETICAL " + client_label + " ORDER? (N/A):", 12,
                                  42 + length(client_label), "A", 1));
  bind_choices(order, run.client_order, {{'N', ClientOrder::Number}, {'A', ClientOrder::Name}});
  order.before = [&screen] { blank_row(screen, 12); };

  // The name range, in alphabetical order only; names are upper-cased.
  auto alphabetical = [&run] { return run.client_order == ClientOrder::Name; };
  FormField& first_name = add(question(12, 1, "BEGINNING NAME:", 12, 17, "A", 8));
  first_name.value = bind_slot(run.first_name);
  // In numerical order both name questions are skipped, and the names in `run` stay as they were.
  first_name.entered = alphabetical;
  first_name.before = [&screen] { blank_row(screen, 12); };
  first_name.check = [&run](std::string& value) {
    value = upper_cased(value);
    // A changed beginning name is copied to the ending name, so the range starts as that single
    // name: "smith" over "ADAMS" makes both ends "SMITH". An unchanged name leaves the ending name
    // alone.
    if (value != run.first_name) run.last_name = value;
    return Verdict::accept();
  };
  FormField& last_name = add(question(12, 41, "ENDING NAME:", 12, 54, "A", 8));
  last_name.value = bind_slot(run.last_name);
  last_name.entered = alphabetical;
  last_name.check = [&run](std::string& value) {
    value = upper_cased(value);
    // Compared as upper-cased text, so "JONES" is refused after "SMITH" while an equal name
    // passes. An empty ending name is refused unless the beginning name is empty too.
    return value < run.first_name ? Verdict::refuse() : Verdict::accept();
  };

  FormField& first_number = add(question(13, 1, "BEGINNING " + client_label + ":", 13, 13 + length(client_label), "D",
                                         number_size));
  first_number.value = bind_slot(run.first_number);
  first_number.check = [&run](std::string& value) {
    // Compared as numbers, so the same number typed in another form does not reset the ending
    // number. A different number makes the range that one client until the ending is entered.
    if (parse_number(value) != parse_number(run.first_number)) run.last_number = value;
    return Verdict::accept();
  };
  FormField& last_number = add(question(13, 41, "ENDING " + client_label + ":", 13, 50 + length(client_label), "D",
                                        number_size));
  last_number.value = bind_slot(run.last_number);
  last_number.check = [&run](std::string& value) {
    return parse_number(value) < parse_number(run.first_number) ? Verdict::refuse() : Verdict::accept();
  };

  FormField& frequency = add(FormField{});
  frequency.value = bind_slot(none_);
  // Going back is passed on to the form; any other answer counts as accepted. The direction of
  // entry is not used, so the question starts the same way from either side.
  frequency.entry = [&screen, &run, this](bool) {
    const Answer answer = ask_frequency(screen, 14, run);
    return FieldEntry{answer == Answer::Back ? FieldEnd::Back : FieldEnd::Accepted, none_};
  };

  FormField& selection = add(question(15, 1, "BILL PREVIOUS BALANCE ONLY, ACTIVE ONLY OR BOTH (P,A,B): ", 15, 58, "A", 1));
  bind_choices(selection, run.bill_selection,
               {{'P', BillSelection::PreviousBalanceOnly}, {'A', BillSelection::ActiveOnly}, {'B', BillSelection::Both}});
  selection.check = [&screen, &run](std::string& value) {
    // The format question belongs to "P" alone. For "A" and "B" it is skipped, so its answer is
    // reset here and row 16 blanked; otherwise an earlier "Y" would stay in force unseen.
    if (value != "P") {
      run.format_all = false;
      blank_row(screen, 16);
    }
    return Verdict::accept();
  };
  FormField& format_all = add(question(16, 1, "USE STATEMENT FORMAT FOR ALL " + client_label + "S? (Y/N):", 16,
                                       41 + length(client_label), "A", 1));
  bind_choices(format_all, run.format_all, {{'Y', true}, {'N', false}});
  format_all.entered = [&run] { return run.bill_selection == BillSelection::PreviousBalanceOnly; };

  bind_choices(add(question(17, 1, "PRINT ZERO BALANCE NO ACTIVITY STATEMENTS? (Y/N):", 17, 51, "A", 1)),
               run.print_zero_balance, {{'Y', true}, {'N', false}});

  // The draft questions.
  auto drafting = [draft] { return draft; };
  FormField& b_formats = add(question(18, 1, "USE 'B' FEE FORMAT AND 'Y' COST FORMAT? (Y/N): ", 18, 48, "A", 1));
  bind_choices(b_formats, run.use_b_formats, {{'Y', true}, {'N', false}});
  b_formats.entered = drafting;
  // This question and the next share row 18 from column 51. The ten spaces carry the prompt to
  // column 79, over the longer prompt and its entry at column 78.
  FormField& ref_no = add(question(18, 51, "PRINT REF #? (Y/N):" + std::string(10, ' '), 18, 71, "A", 1));
  bind_choices(ref_no, run.print_ref_no, {{'Y', true}, {'N', false}});
  ref_no.entered = drafting;
  ref_no.before = [&screen] { blank_row(screen, 18, 51); };
  ref_no.check = [&run](std::string& value) {
    // With "N" the next question is not asked, so an earlier "Y" to it must be cleared here.
    if (value == "N") run.ignore_para = false;
    return Verdict::accept();
  };
  FormField& ignore_para = add(question(18, 51, "IGNORE PARA FORMAT? (Y/N):", 18, 78, "A", 1));
  bind_choices(ignore_para, run.ignore_para, {{'Y', true}, {'N', false}});
  // Asked only in a draft run that prints reference numbers; going back skips it under the same
  // condition.
  ignore_para.entered = [draft, &run] { return draft && run.print_ref_no; };
  ignore_para.before = [&screen] { blank_row(screen, 18, 51); };

  FormField& ok = add(question(19, 1, "OK? (Y/N):", 19, 12, "A", 1));
  ok.value = bind_slot(ok_);
  ok.choices = "YN";
  ok.keys.escape = true;
  // Emptied each time the question comes up, so the "N" that sent the operator round again does
  // not stand as the answer on the next pass.
  ok.before = [this] { ok_.clear(); };
}

}  // namespace

// The temporary form lives until ask() has returned, so the rules that hold its address remain
// valid throughout.
ScreenStatus BWSTBSCN(StatementScreenContext& context) { return BatchForm(context).ask(); }

}  // namespace bw
