// The form engine: painting, entering and checking the fields of a screen table.
#include "shared/form.h"

#include "shared/dates.h"
#include "shared/field_editor.h"
#include "data/text.h"
#include "shared/prompts.h"

namespace bw {

namespace {


// Paints a table of fields and leads the user through it, one entry at a time. The look of a field
// is worked out anew for each step, so appearance rules can follow values stored a moment before.
// An entry, whatever asked for it, comes back as a FieldEntry, and run_form turns its end into a
// move, a retry or the end of the form. Among these functions only run_form stores a value, once
// the choices and the check have let it through, and it then repaints the field from its binding.
FieldEntry ended(FieldEnd end) { return {end, {}}; }

// The date is edited in place, so an accepted one is read back from it as MMDDYY. Escape is
// recognised by the screen's abort flag, and Back is what remains when no other end applies.
FieldEntry enter_date(Screen& screen, const FieldLook& look, const std::string& value, const FieldKeys& keys) {
  DateParts date = DateParts::from_mmddyy(value);
  const DateEntryResult result =
      date_entry(screen, look.entry_pos, date,
                 {.escape_allowed = keys.escape, .page_keys_allowed = keys.page, .clear_allowed = keys.clear,
                  .placeholders = true});
  if (result.accepted) return {FieldEnd::Accepted, date.mmddyy()};
  if (screen.aborted()) return ended(FieldEnd::Escape);
  if (result.clear) return ended(FieldEnd::Clear);
  if (result.page == PageCode::Advance) return ended(FieldEnd::PageNext);
  if (result.page == PageCode::BackUp) return ended(FieldEnd::PagePrevious);
  return ended(FieldEnd::Back);
}

}  // namespace

// The last letter decides: "D" and "AD" are decimal, "A", "SN" and "PA" are not. "M" is excluded
// because in a form it is a date, while the field editor takes it as a decimal type; shown_text
// and enter_field therefore handle "M" before they build a FieldRequest.
bool is_decimal_type(std::string_view type) {
  return !type.empty() && type != "M" && type.back() != 'A' && type.back() != 'N';
}

// Both functions keep a reference to the slot, so it must outlive the binding and stay at the same
// address.
FieldBinding bind_slot(std::string& slot) {
  return {[&slot] { return slot; }, [&slot](const std::string& value) { slot = value; }};
}

FieldLook FormField::current() const {
  // The rule works on a copy, so its changes do not linger in the row once the state behind them
  // has changed.
  FieldLook now = row;
  if (look) look(now);
  return now;
}

std::string shown_text(const FormField& field) {
  const FieldLook look = field.current();
  // A text set by the look wins, and the binding is then not read at all.
  if (look.shown) return *look.shown;
  const std::string value = field.value.get();
  if (look.type == "M") return DateParts::from_mmddyy(value).display();
  FieldRequest request{.position = look.entry_pos, .type = look.type, .size = look.size, .value = value};
  return field_text(request);
}

void paint_field(Screen& screen, const FormField& field) {
  const FieldLook look = field.current();
  if (look.prompt_pos != 0) show_prompt(screen, position_row(look.prompt_pos), position_column(look.prompt_pos), look.prompt);
  if (look.entry_pos == 0) return;  // a question asked its own way shows its answers itself
  const std::string text = shown_text(field);
  const int row = position_row(look.entry_pos), column = position_column(look.entry_pos);
  // A date replaced by the look's own text may not have the MM/DD/YY shape, so it is painted as
  // plain text below.
  if (look.type == "M" && !look.shown) {
    // The digits highlighted, the separators in the normal colour.
    Console& console = screen.console();
    for (std::size_t i = 0; i < text.size(); ++i)
      console.put_text(row, column + static_cast<int>(i), text.substr(i, 1), text[i] == '/' ? screen.normal() : screen.input());
  } else {
    show_prompt(screen, row, column, text);
  }
  if (field.decorate) field.decorate();
}

void paint_form(Screen& screen, const Form& form, bool with_values) {
  for (const FormField& field : form.fields) {
    if (!field.is_painted()) continue;
    const FieldLook look = field.current();
    // Without values the decorations are left out too, since they run only in paint_field.
    if (with_values)
      paint_field(screen, field);
    else if (look.prompt_pos != 0)
      show_prompt(screen, position_row(look.prompt_pos), position_column(look.prompt_pos), look.prompt);
  }
}

FieldEntry enter_field(Screen& screen, const FormField& field) { return enter_field(screen, field, field.value.get()); }

// The given value only fills the field for editing; the binding is neither read nor written here.
FieldEntry enter_field(Screen& screen, const FormField& field, const std::string& value) {
  const FieldLook look = field.current();
  if (look.prompt_pos != 0) show_prompt(screen, position_row(look.prompt_pos), position_column(look.prompt_pos), look.prompt);
  if (look.type == "M") return enter_date(screen, look, value, field.keys);
  FieldRequest request{.position = look.entry_pos, .type = look.type, .size = look.size, .value = value};
  request.escape_allowed = field.keys.escape;
  request.page_keys_allowed = field.keys.page;
  request.truncate_allowed = field.keys.truncate;
  request.clear_allowed = field.keys.clear;
  request.minimum = field.minimum;
  request.maximum = field.maximum;
  const FieldResult result = input_field(screen, request);
  if (result.aborted) return ended(FieldEnd::Escape);
  if (result.back) return ended(FieldEnd::Back);
  if (result.clear) return ended(FieldEnd::Clear);
  if (result.page == PageCode::Advance) return ended(FieldEnd::PageNext);
  if (result.page == PageCode::BackUp) return ended(FieldEnd::PagePrevious);
  // This must come before the accepted case, because the editor's accepted() is also true for a
  // truncated entry.
  if (result.truncated) return ended(FieldEnd::Truncate);
  // Decimal bindings take whole units, so 12.50 is handed on as "1250" and not in its displayed
  // form.
  return {FieldEnd::Accepted, is_decimal_type(look.type) ? std::to_string(result.number) : result.value};
}

int next_entered(const Form& form, int index) {
  for (int i = index + 1; i < static_cast<int>(form.fields.size()); ++i)
    if (form.fields[static_cast<std::size_t>(i)].is_entered()) return i;
  return -1;
}

int previous_entered(const Form& form, int index) {
  for (int i = index - 1; i >= 0; --i)
    if (form.fields[static_cast<std::size_t>(i)].is_entered()) return i;
  return -1;
}

void show_form_message(Screen& screen, const Form& form, const std::string& message) {
  const int row = position_row(form.message_pos), column = position_column(form.message_pos);
  // The row is blanked first, so a shorter message leaves no tail of a longer one.
  blank_row(screen, row, column);
  if (!message.empty()) screen.console().put_text(row, column, message, screen.input());
}

FormEnd run_form(Screen& screen, Form& form, int start, bool backward) {
  int index = start;
  // A start that cannot be entered moves on in the direction of travel: -1 finds the first field
  // entered, and the field count with `backward` finds the last. If there is none, the index
  // becomes -1, the loop is skipped and the form ends as Done.
  if (index < 0 || index >= static_cast<int>(form.fields.size()) || !form.fields[static_cast<std::size_t>(index)].is_entered())
    index = backward ? previous_entered(form, index) : next_entered(form, index);
  bool message_shown = false;
  while (index >= 0) {
    FormField& field = form.fields[static_cast<std::size_t>(index)];
    if (form.before_each) form.before_each(field);
    if (field.before) field.before();
    FieldEntry entry = field.entry ? field.entry(backward) : enter_field(screen, field);
    // The message is cleared only after the next entry, so it stays readable while the user
    // corrects the field.
    if (message_shown) {
      show_form_message(screen, form, "");
      message_shown = false;
    }
    // Only the entry reached by going back is told so; a retry of the same field counts as
    // forward.
    backward = false;
    switch (entry.end) {
      case FieldEnd::Back: {
        const int previous = previous_entered(form, index);
        if (previous < 0) return {FormEnd::Back, index};
        index = previous;
        backward = true;
        continue;
      }
      case FieldEnd::PageNext: return {FormEnd::PageNext, index};
      case FieldEnd::PagePrevious: return {FormEnd::PagePrevious, index};
      case FieldEnd::Escape: return {FormEnd::Escape, index};
      case FieldEnd::Truncate: return {FormEnd::Truncate, index};
      case FieldEnd::Clear: return {FormEnd::Clear, index};
      case FieldEnd::Accepted: break;
    }
    std::string value = entry.value;
    Verdict verdict;
    if (!field.choices.empty()) {
      value = upper_cased(value.substr(0, 1));
      const FieldLook look = field.current();
      show_prompt(screen, position_row(look.entry_pos), position_column(look.entry_pos), value);
      // An empty answer is asked again too, as its value[0] is the terminating null, which is not
      // among the choices. A blank is refused by name because bind_choices shows one when no
      // letter fits the current value.
      if (value == " " || field.choices.find(value[0]) == std::string::npos) verdict = Verdict::again();
    }
    // The check is skipped once the choices have turned the letter down; otherwise it may still
    // change `value` before it is stored.
    if (verdict.kind == Verdict::Accept && field.check) verdict = field.check(value);
    switch (verdict.kind) {
      case Verdict::Refuse:
        screen.bell();
        if (!verdict.message.empty()) {
          show_form_message(screen, form, verdict.message);
          message_shown = true;
        }
        // This continues the while loop with the index unchanged, so the same field is entered
        // again, starting from its stored value.
        continue;
      case Verdict::Again: continue;
      case Verdict::Leave: return {FormEnd::Left, index};
      case Verdict::Accept: break;
    }
    // Storing comes first: paint_field reads the value back through the binding, and the `entered`
    // rules that next_entered asks may depend on it.
    field.value.set(value);
    paint_field(screen, field);
    index = next_entered(form, index);
  }
  return {FormEnd::Done, static_cast<int>(form.fields.size()) - 1};
}

}  // namespace bw
