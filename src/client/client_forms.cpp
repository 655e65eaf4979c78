// Building the client forms from the screen tables: bindings, appearance rules, checks.
#include "client/client_forms.h"

#include "shared/form_binding.h"
#include "data/text.h"
#include "shared/prompts.h"

namespace bw {

namespace {


// A prompt position of 0 leaves the prompt text empty, and an entry position of 0 puts the entry
// just after the prompt: a 4-letter prompt at position p has its colon at p + 4, a blank at p + 5
// and its entry at p + 6. The value binding stays unset here; build_client_forms or a screen's
// rules must supply it.
FormField field_of(const ClientFieldRow& row, int number, const MenuCommon& settings) {
  FormField field;
  field.number = number;
  const std::string prompt = client_prompt(row, settings);
  field.row = {row.prompt_pos, row.prompt_pos != 0 ? prompt + ":" : "",
               row.entry_pos != 0 ? row.entry_pos : row.prompt_pos + static_cast<int>(prompt.size()) + 2, row.type,
               row.size};
  // F2 (truncate) starts switched off; screen2_rules turns it on for its first field.
  field.keys = {.escape = true, .page = true, .truncate = false, .clear = true};
  return field;
}

// Screen 1: the rate field's two forms, the code lists, the percentages.
void screen1_rules(ClientSession& s, ClientChecks& checks, Form& form) {
  // Indexes count from 0 and field numbers from 1, so f[16] is field 17.
  auto& f = form.fields;
  f[0].check = [&checks](std::string& v) { return checks.name(v); };
  f[1].check = [&checks](std::string& v) { return checks.search_name(v); };
  f[14].check = [&checks](std::string& v) { return checks.date_opened(v); };

  FormField& rate = f[16];
  // The look is worked out from the record at each call, so a new rate code changes the field's
  // form without rebuilding it.
  rate.look = [&s](FieldLook& look) {
    if (s.record.rate_code == "0") {
      look.prompt = "FLAT AMOUNT:";
      look.size = 11.2;
    } else {
      look.size = 7.2;
    }
  };
  const int rate_row = position_row(rate.row.entry_pos), rate_column = position_column(rate.row.entry_pos);
  // The flat amount takes 11 columns and the other form 7. All 11 are blanked before entry, and
  // decorate blanks the last 4, so digits of an earlier flat amount do not stay behind.
  rate.before = [&s, rate_row, rate_column] {
    if (s.record.rate_code != "0") blank_row(s.screen, rate_row, rate_column, 11);
  };
  rate.decorate = [&s, rate_row, rate_column] {
    if (s.record.rate_code != "0") blank_row(s.screen, rate_row, rate_column + 7, 4);
  };

  // The closures refer to the element inside form.fields, so the vector must not grow or be
  // replaced once these rules are set.
  auto code_field = [&checks](FormField& field, CodeList list) {
    field.entry = [&checks, &field, list](bool) { return checks.code_entry(list, field); };
    field.check = [&checks, &field, list](std::string& v) { return checks.code_number(list, field, v); };
    field.decorate = [&checks, &field, list] { checks.show_code_name(list, field, field.value.get()); };
  };
  for (int k = 17; k <= 19; ++k) code_field(f[static_cast<std::size_t>(k)], CodeList::Timekeepers);
  code_field(f[23], CodeList::Categories);
  // percentage gets the field number k + 1, so index 20 is checked as field 21.
  for (int k = 20; k <= 22; ++k)
    f[static_cast<std::size_t>(k)].check = [&checks, k](std::string& v) { return checks.percentage(k + 1, v); };
}

// Screen 2: the level fields follow the level mode; the balance slots only while the
// client has no ledger (or its figures have been fetched).
void screen2_rules(ClientSession& s, ClientChecks& checks, Form& form) {
  auto& f = form.fields;
  f[0].check = [&checks](std::string& v) { return checks.level_mode(v); };
  f[0].keys.truncate = true;  // F2: the account figures of an existing client
  for (int k = 1; k <= 9; ++k) {
    FormField& level = f[static_cast<std::size_t>(k)];
    const int row = position_row(level.row.entry_pos), column = position_column(level.row.entry_pos);
    level.entered = [&s] { return s.record.level_mode != "N"; };
    // In mode C the 7-column field shrinks to one column at its right end: an entry column of 20
    // moves to 26, and decorate blanks 20 to 25.
    level.look = [&s](FieldLook& look) {
      if (s.record.level_mode == "N") {
        look.shown = std::string(7, ' ');
      } else if (s.record.level_mode == "C") {
        look.entry_pos += 6;
        look.type = "N";
        look.size = 1;
      }
    };
    level.decorate = [&s, row, column] {
      if (s.record.level_mode == "C") blank_row(s.screen, row, column, 6);
    };
  }
  // k is a field number: its element is k - 1, and the first one binds balances[0]. The slots live
  // in the session, not in the client record, so fetch_figures can fill them with ledger figures.
  for (int k = kFirstBalanceField; k < kFirstBalanceField + kBalanceFields; ++k) {
    FormField& slot = f[static_cast<std::size_t>(k - 1)];
    slot.value = bind_slot(s.balances[static_cast<std::size_t>(k - kFirstBalanceField)]);
    // The opening balances of a client without a ledger; with one, its account figures.
    slot.entered = [&s] { return !s.has_ledger(); };
    slot.painted = [&s] { return !s.has_ledger() || s.ar_fetched(); };
  }
}

// Screen 3: every option checked; the tax codes show their rates; trust integration only
// when trust accounting is installed; the format codes offer their help.
void screen3_rules(ClientSession& s, ClientChecks& checks, Form& form) {
  for (FormField& field : form.fields) {
    FormField* self = &field;
    field.check = [&checks, self](std::string& v) { return checks.option(*self, v); };
    // Fields 18 and up put the help on row 22; entering a lower field takes it off again.
    field.before = [&s, self] {
      if (self->number >= 18)
        show_prompt(s.screen, 22, 6, "(Enter '?' to display available FEE, EXPENSE and ADVANCE Format Codes)");
      else
        blank_row(s.screen, 22);
    };
    if (field.number == 8 || field.number == 10 || field.number == 12)
      field.decorate = [&checks, self] { checks.show_tax_rate(*self, self->value.get()); };
  }
  form.fields[15].entered = [&s] { return s.settings.trust_installed == "Y"; };
}

}  // namespace

// All fields of a form are added before its rules run, because the rules keep pointers to them.
// The check for missing values comes last, since screen2_rules binds the balance slots itself.
void build_client_forms(ClientSession& s, ClientChecks& checks) {
  const auto tables = client_screen_tables();
  for (const ClientScreenTable& table : tables) {
    Form& form = s.forms[static_cast<std::size_t>(table.number - 1)];
    // Starting from an empty form keeps a second call from doubling the fields, but it also drops
    // the before_each hook that ClientProgram::run sets afterwards.
    form = Form{};
    form.message_pos = table.message_pos;
    int number = 0;
    for (const ClientFieldRow& row : table.rows) {
      FormField field = field_of(row, ++number, s.settings);
      if (*row.bound != '\0') {
        field.value = table.number == 4 ? bind_layout_field(s.billto, row.bound, row.element, row.type, row.size)
                                        : bind_layout_field(s.record, row.bound, row.element, row.type, row.size);
      }
      form.fields.push_back(std::move(field));
    }
  }
  screen1_rules(s, checks, s.forms[0]);
  screen2_rules(s, checks, s.forms[1]);
  screen3_rules(s, checks, s.forms[2]);
  for (Form& form : s.forms)
    for (const FormField& field : form.fields)
      if (!field.value.get) throw FormTableError("screen table: field " + std::to_string(field.number) + " has no value");
}

}  // namespace bw
