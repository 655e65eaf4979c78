// The fields the fee and cost entry lines share: their place on the entry line, the bill
// flag, the sales tax code, the transaction code and the description lines.
#pragma once

#include <array>
#include <string>

#include "entry/entry_kind.h"
#include "shared/form.h"
#include "shared/form_binding.h"

namespace bw {

// Field `number` of the entry line at `column` of row 7, without a prompt of its own (the
// heading above names it); Esc drops the entry.
FormField entry_field(int number, int column, const std::string& type, FieldSize size, FieldBinding value);

// The same field bound to the layout field `name` of `record`, added to `form`; its index.
template <class Transaction>
std::size_t add_entry_field(Form& form, Transaction& record, int number, int column, const char* name, const char* type,
                            FieldSize size) {
  form.fields.push_back(entry_field(number, column, type, size, bind_layout_field(record, name, 0, type, size)));
  return form.fields.size() - 1;
}

// The description lines at rows 9-13, the first with "DESCRIPTION:"; a line is entered
// while the one before it holds text (or it does itself), so Enter on an empty line ends
// the entry. An entry whose transaction `code` is 0 has no description but its own, so its
// first line may not stay empty.
void add_description_fields(Form& form, std::array<std::string, kDescriptionLines>& lines, const std::string& code);

// Billing flags: blank (billed and printed), 1 (no charge), 2 (printed, not billed), 3
// (billed, not printed).
Verdict check_bill_flag(std::string& value);

// A sales tax code 0-9; a code above 0 only when the firm charges that tax (`charged` is
// the setting, "N" when it does not) — else "SYSTEM NOT CONFIGURED FOR <word> SALES TAX".
Verdict check_tax_code(const std::string& charged, const std::string& word, std::string& value);

// Transaction codes run from 1 to the firm's count; 0 is an entry with no code, whose own
// description is printed. The first description line of a code (blank when it has none).
Verdict check_transaction_code(const EntrySession& s, std::string& value);
std::string code_description(const EntrySession& s, const std::string& code);
// The transaction code field at `column`: checked so, with its code's description shown at
// row 8 from there, `width` characters, as it is painted and as it is typed.
void bind_transaction_code(EntrySession& s, FormField& field, int column, int width);

// Text at row 8 from `column`, `width` characters (padded, or cut).
void show_name(EntrySession& s, int column, int width, const std::string& text);

// The first description line of an entry for the list: its own first line, else its code's.
std::string first_description(const EntrySession& s, double desc_first, const std::string& code);

}  // namespace bw
