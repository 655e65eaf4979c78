// The form engine: a screen as a table of fields, one row per field, that paints, enters
// and checks them, so that every rule about a field stands once beside its row.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/picture.h"
#include "shared/screen.h"

namespace bw {

// A screen table that does not fit the record it is bound to: found when the program
// builds its tables at start, before any screen is shown.
struct FormTableError : std::logic_error {
  using std::logic_error::logic_error;
};

// How a field reaches its value, in the field editor's form: text as stored, for decimal
// types the whole number of units of the last decimal, for dates MMDDYY.
struct FieldBinding {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

// Whether a field type edits a decimal number (held as units of its last decimal).
bool is_decimal_type(std::string_view type);

// A value slot of the form's own, with no record field behind it.
FieldBinding bind_slot(std::string& slot);

// What a field looks like at this moment: the table's row, changed by the field's
// appearance rule.
struct FieldLook {
  int prompt_pos = 0;  // row x 100 + column - 1; 0: no prompt
  std::string prompt;  // shown as it stands (the table adds any ":")
  int entry_pos = 0;  // 0: the field shows no value of its own (it is asked its own way)
  std::string type = "A";  // the field editor's types, and "M" for a date MMDDYY
  FieldSize size = 1;      // w.d
  std::optional<std::string> shown;  // painted in place of the value's own form
};

// Which keys end a field besides Enter (the field editor's options).
struct FieldKeys {
  bool escape = false;
  bool page = false;
  bool truncate = false;  // F2
  bool clear = false;     // F5
};

enum class FieldEnd { Accepted, Back, PageNext, PagePrevious, Escape, Truncate, Clear };

struct FieldEntry {
  FieldEnd end = FieldEnd::Accepted;
  std::string value;  // accepted: in the binding's form
};

// The check run on an accepted value, which it may change (upper case, a number
// without leading blanks). Refused values ring the bell and are entered again, with the
// message (if any) at the form's message line until the next entry.
struct Verdict {
  enum Kind { Accept, Refuse, Again, Leave } kind = Accept;
  std::string message;
  static Verdict accept() { return {}; }
  static Verdict refuse(std::string message = {}) { return {Refuse, std::move(message)}; }
  static Verdict again() { return {Again, {}}; }  // entered again, without the bell
  static Verdict leave() { return {Leave, {}}; }  // the form ends at this field
};

struct FormField {
  int number = 0;  // on its screen, from 1
  FieldLook row;   // the table's row
  FieldBinding value;
  FieldKeys keys;
  double minimum = 0, maximum = 0;  // numeric range; maximum 0: none
  // One-letter answers: upper-cased, shown so, and asked again when not one of these.
  std::string choices;

  // Rules; any may be left empty.
  std::function<bool()> entered;          // whether the field is entered now (else skipped)
  std::function<bool()> painted;          // whether the field is painted now
  std::function<void(FieldLook&)> look;   // the appearance rule
  std::function<void()> before;           // just before the entry
  std::function<void()> decorate;         // after the value is shown: what stands beside it
  // A field asked its own way; `backward` when the user came back to it.
  std::function<FieldEntry(bool backward)> entry;
  std::function<Verdict(std::string& value)> check;

  FieldLook current() const;
  bool is_entered() const { return !entered || entered(); }
  bool is_painted() const { return !painted || painted(); }
};

struct Form {
  std::vector<FormField> fields;
  int message_pos = 0;  // where check messages stand
  std::function<void(const FormField&)> before_each;  // before every entry (a key hint line)
};

// The text a field shows: the look's own, a date as MM/DD/YY, else the field editor's
// final form of the value.
std::string shown_text(const FormField& field);

// The prompt at its position and the value at the entry position, then the decoration.
void paint_field(Screen& screen, const FormField& field);
// Every field painted now; without values only the prompts (an empty screen).
void paint_form(Screen& screen, const Form& form, bool with_values = true);

// One entry of the field at its entry position by its type (dates by the date entry with
// placeholders), with the field's keys; nothing is stored.
FieldEntry enter_field(Screen& screen, const FormField& field);
// The same with `value` in the field in place of the bound one.
FieldEntry enter_field(Screen& screen, const FormField& field, const std::string& value);

// The index of the first field entered after (before) `index`, or -1.
int next_entered(const Form& form, int index);
int previous_entered(const Form& form, int index);

struct FormEnd {
  enum Kind { Done, Back, PageNext, PagePrevious, Escape, Truncate, Clear, Left } kind = Done;
  int field = 0;  // the index the form ended at
};

// Enters the fields from `start` (or the first entered after it) to the last: each one's
// check runs, an accepted value is stored through its binding and shown in its final
// form, back goes to the previous field entered. Ends Back before the first field, and at
// the keys the field allows (page, escape, F2, F5) or a check's Leave with that field's index.
FormEnd run_form(Screen& screen, Form& form, int start = 0, bool backward = false);

// Shows a message at the form's message line, highlighted; an empty one clears it.
void show_form_message(Screen& screen, const Form& form, const std::string& message);

}  // namespace bw
