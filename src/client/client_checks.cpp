// The field checks of the client screens and the format-code help screen.
#include "client/client_checks.h"

#include <algorithm>
#include <array>

#include "data/code_files.h"
#include "data/picture.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/code_field.h"
#include "shared/prompts.h"
#include "shared/screen_frame.h"

namespace bw {

namespace {

// Checks what is typed into the client screens and answers with a verdict: accept, refuse, ask
// again or leave the form. The checks may rewrite the typed value into its stored form, and they
// compare it with the other fields of the session's record, so that record must be current when
// they run. Several also paint a name, a rate or a warning beside the field. Code numbers are
// looked up through a one-entry cache shared by the painting and the checking.
constexpr const char* kInvalidOption = "INVALID STATEMENT OPTION";
constexpr int kTaxMessageRow = 20;



// Empty text is not a number here, so a blank finance charge is refused before std::stoi sees it.
bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The letters each statement option accepts, by field (1-23); the finance charge (6) and
// the sales tax codes (8, 10, 12) have rules of their own.
constexpr std::array<const char*, 24> kOptionLetters = {
    "",     "YN",   "DSN",        "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "DSN", "DSN", "", "YN", "", "IS", "", "12345", "",
    "YN",   "YN",   "BN",         "DSN",  "YDN",  "DETABPCXZN", "ETCN", "DTN", "TRBSLN", "SXYN", "SXYN"};

// Which sales tax a code field is for, and whether the firm charges it.
struct TaxKind {
  const char* word;
  // A pointer to the member, so that one test in option() serves all three tax settings.
  const std::string MenuCommon::*setting;
};
TaxKind tax_kind(int field) {
  if (field == 8) return {"FEE", &MenuCommon::fee_tax};
  if (field == 10) return {"EXPENSE", &MenuCommon::expense_tax};
  return {"ADVANCE", &MenuCommon::advance_tax};
}

}  // namespace

Verdict ClientChecks::name(std::string& value) {
  // Leaving comes before the search name is filled in, so the word DELETE never becomes a search
  // name.
  if (upper_cased(trimmed(value)).starts_with("DELETE")) return Verdict::leave();
  Client& c = session_.record;
  // Only a blank search name is filled, so one already entered survives a change of name. "Smith &
  // Jones" gives "SMITH & ", eight characters with the trailing blank.
  if (session_.mode == EditMode::Add && trimmed(c.search_name).empty())
    c.search_name = upper_cased(value).substr(0, 8);
  return Verdict::accept();
}

Verdict ClientChecks::search_name(std::string& value) {
  value = upper_cased(value);
  return Verdict::accept();
}

Verdict ClientChecks::date_opened(std::string& value) {
  const int row = position_row(session_.forms[0].message_pos), column = position_column(session_.forms[0].message_pos) + 13;
  // The 61 columns are the length of the warning, so a corrected date removes the one left by an
  // earlier try.
  blank_row(session_.screen, row, column, 61);
  // Characters 4 and 5 are the year of MMDDYY, so the value needs at least four characters or
  // substr throws. The date is accepted despite the warning.
  if (session_.mode == EditMode::Add && value.substr(4, 2) != session_.settings.today.substr(4, 2)) {
    session_.screen.console().put_text(row, column, "WARNING: The DATE OPENED entered is not for the current year.",
                                       session_.screen.input());
    session_.screen.bell();
  }
  return Verdict::accept();
}

Verdict ClientChecks::percentage(int field, std::string& value) {
  const Client& c = session_.record;
  const std::array<double, 3> stored = {parse_number(c.pct_primary), parse_number(c.pct_secondary),
                                        parse_number(c.pct_originating)};
  const double typed = parse_number(value);
  double total = typed;
  for (int k = 0; k < 3; ++k)
    if (k != field - 21) total += stored[static_cast<std::size_t>(k)];
  return typed <= 100 && total <= 100 ? Verdict::accept() : Verdict::refuse();
}

int ClientChecks::highest(CodeList list) const {
  return list == CodeList::Timekeepers ? session_.settings.timekeepers : session_.settings.categories;
}

std::string ClientChecks::code_name(CodeList list, long long number) {
  if (number == cached_number_ && list == cached_list_) return cached_name_;
  std::optional<std::string> name;
  if (list == CodeList::Timekeepers) {
    if (auto t = timekeeper_in_use(session_.files.empl, number, highest(list))) name = t->initials;
  } else if (auto c = category_in_use(session_.files.cat, number, highest(list))) {
    name = c->name;
  }
  // A failed lookup leaves the cache as it was, so an invalid number is looked up again each time
  // while the last valid one stays remembered.
  if (!name) return "";
  cached_list_ = list;
  cached_number_ = number;
  cached_name_ = *name;
  return cached_name_;
}

// An entry with an empty name counts as not in use, since the name alone decides.
bool ClientChecks::in_use(CodeList list, long long number) { return !code_name(list, number).empty(); }

void ClientChecks::show_code_name(CodeList list, const FormField& field, const std::string& value) {
  const long long number = static_cast<long long>(parse_number(value));
  const std::size_t width = list == CodeList::Timekeepers ? 3 : 30;
  std::string name = in_use(list, number) ? code_name(list, number) : "";
  // Padding to the full width lets a short name, or none, wipe out a longer one painted before; a
  // longer name is cut.
  name.resize(width, ' ');
  const FieldLook look = field.current();
  show_prompt(session_.screen, position_row(look.entry_pos), position_column(look.entry_pos) + 4, name);
}

Verdict ClientChecks::code_number(CodeList list, const FormField& field, std::string& value) {
  // Painting comes before the verdict, so a refused number also clears the old name from the
  // screen.
  show_code_name(list, field, value);
  return in_use(list, static_cast<long long>(parse_number(value))) ? Verdict::accept() : Verdict::refuse();
}

FieldEntry ClientChecks::code_entry(CodeList list, const FormField& field) {
  // The same in_use test decides in code_number, so the entry and the check agree on which numbers
  // exist.
  const NumberList numbers{highest(list), [this, list](long long n) { return in_use(list, n); }};
  return enter_code_field(session_.screen, field, numbers,
                          [this, list, &field](const std::string& value) { show_code_name(list, field, value); });
}

Verdict ClientChecks::level_mode(std::string& value) {
  value = upper_cased(value.substr(0, 1));
  if (value != "R" && value != "C" && value != "N") return Verdict::refuse();
  Client& c = session_.record;
  // Typing the same letter again keeps the levels already entered; only a real change resets them.
  if (value != c.level_mode) {
    c.level_mode = value;
    c.level_rate.fill(value == "C" ? 1 : 0);
    Form& levels = session_.forms[1];
    // Fields are numbered from 1 and stored from 0, so the nine levels in fields 2-10 are elements
    // 1-9.
    for (int field = 2; field <= 10; ++field) paint_field(session_.screen, levels.fields[static_cast<std::size_t>(field - 1)]);
  }
  return Verdict::accept();
}

void ClientChecks::show_tax_rate(const FormField& field, const std::string& code) {
  const FieldLook look = field.current();
  const int number = static_cast<int>(parse_number(code));
  std::string text = "(nontaxable)";
  // Code 0 and anything outside 1-9 keep the nontaxable text and never index the rates.
  if (number > 0 && number <= 9)
    text = picture_number(session_.settings.tax_rates[static_cast<std::size_t>(number)] * 100000, 6, 3) + " %    ";
  show_prompt(session_.screen, position_row(look.entry_pos), position_column(look.entry_pos) + 2, text);
}

Verdict ClientChecks::option(const FormField& field, std::string& value) {
  Client& c = session_.record;
  const int number = field.number;
  // The finance charge keeps its whole text because it can be a number of several digits; the
  // other options are one character.
  value = field.number == 6 ? upper_cased(trimmed_right(value)) : upper_cased(value.substr(0, 1));
  const FieldLook look = field.current();
  show_prompt(session_.screen, position_row(look.entry_pos), position_column(look.entry_pos), value);

  // This has to precede the letter check, which would refuse "?". The help replaces the whole
  // screen, so the options are painted again before the field is asked for again.
  if (number >= 18 && value == "?") {
    show_format_code_help(session_.screen, session_.settings, session_.display_only);
    if (repaint_options) repaint_options();
    return Verdict::again();
  }
  if (number == 6) {
    if (value == "N") return Verdict::accept();
    const std::string digits = trimmed(value);
    if (!all_digits(digits)) return Verdict::refuse(kInvalidOption);
    // The round trip through a number drops leading zeros, so "07" is stored as "7".
    value = std::to_string(std::stoi(digits));
    return Verdict::accept();
  }
  if (number == 8 || number == 10 || number == 12) {
    // Clearing first removes the message of an earlier refusal, whatever the outcome now.
    blank_row(session_.screen, kTaxMessageRow, 1, 58);
    if (!all_digits(value)) return Verdict::refuse(kInvalidOption);
    const TaxKind kind = tax_kind(number);
    // Code 0 passes even when the firm does not charge this tax; any other digit needs the setting
    // to be other than "N".
    if (value != "0" && session_.settings.*kind.setting == "N") {
      session_.screen.console().put_text(kTaxMessageRow, 1,
                                         std::string("SYSTEM NOT CONFIGURED FOR ") + kind.word + " SALES TAX",
                                         session_.screen.input());
      return Verdict::refuse(kInvalidOption);
    }
    show_tax_rate(field, value);
    return Verdict::accept();
  }
  // Fields 6, 8, 10 and 12 have empty entries in the table and must have returned above, or every
  // value would be refused.
  const std::string letters = kOptionLetters[static_cast<std::size_t>(number)];
  if (value == " " || letters.find(value[0]) == std::string::npos) return Verdict::refuse(kInvalidOption);
  // The record still has to hold the old option here: retyping it passes, while a change on an
  // existing client needs the status "UPDATE".
  if (number == 1 && value != c.opt_progress && session_.mode != EditMode::Add && c.update_status != "UPDATE")
    return Verdict::refuse("* You must UPDATE STATEMENTS before changing this field.");
  if (number == 13 && value == "Y" && c.fmt_paragraph == "T")
    return Verdict::refuse("FEE DATES CANNOT BE PRINTED IF PARAGRAPH FORMAT IS SET TO 'T'");
  // This mirrors the rule for field 13, because either of the two fields may be the one changed
  // last.
  if (number == 20 && value == "T" && c.opt_fee_dates == "Y")
    return Verdict::refuse("PARAGRAPH FORMAT CANNOT BE SET TO 'T' IF PRINTING DATES ON FEES");
  return Verdict::accept();
}

void show_format_code_help(Screen& screen, const MenuCommon& settings, bool display_only) {
  // Works on a copy, lowered letter by letter for use inside the help sentences; the setting
  // itself stays as it is.
  std::string word = settings.timekeeper_word;
  for (char& ch : word)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  struct HelpText {
    int line, column;
    std::string text;
  };
  const HelpText texts[] = {
      {1, 1, "FEE: D-detail desc,total amount"},   {1, 43, "EXP/ADV: S-subtotal trans codes"},
      {2, 6, "E-detail desc,total time & amount"}, {2, 52, "X-summary desc,total amount"},
      {3, 6, "T-detail desc,time,total time & amount"}, {3, 52, "Y-description & amount"},
      {4, 6, "A-detail desc,amount,total amount"}, {4, 52, "N-don't bill costs"},
      {5, 6, "B-desc,time,amount & totals"},
      {6, 6, "P-progress billing (desc only)"},    {6, 46, "FEE SUBTOTAL: E-" + word},
      {7, 6, "C-contingency (desc & time)"},       {7, 60, "T-transaction code"},
      {8, 6, "X-summary desc,total amount"},       {8, 60, "C-category"},
      {9, 6, "Z-summary desc,total time & amount"}, {9, 60, "N-no subtotaling"},
      {10, 6, "N-don't bill fees"},
      {11, 46, "FEE RECAP: T-" + word},
      {12, 1, "PARAGRAPH FORMAT: D-date"},         {12, 57, "R-rate"},
      {13, 19, "T-total"},                         {13, 57, "B-both " + word + " & rate"},
      {14, 19, "N-no paragraph format"},           {14, 57, "S-name & hours only"},
      {15, 57, "L-" + word + " level"},
      {16, 57, "N-no recap"},
  };
  draw_frame(screen.console(), screen.settings(), client_title(settings, display_only));
  show_prompt(screen, 4, 27, "*** FORMAT CODE VALUES ***");
  for (const HelpText& t : texts) show_prompt(screen, 5 + t.line, t.column, t.text);
  screen.pause_for_key();
  // Resets the abort state after the pause, so that the key that ends the help does not also count
  // as aborting the form.
  screen.set_aborted(false);
}

}  // namespace bw
