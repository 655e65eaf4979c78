// Fields and checks shared by the fee and cost entry lines.
#include "entry/entry_fields.h"

#include "data/code_files.h"
#include "data/record.h"
#include "shared/prompts.h"

namespace bw {

// Builds and checks the fields that the fee and cost lines have in common. Fields edit the
// caller's storage through bindings, so the draft and its description lines must outlive the form.
// A screen position is row times 100 plus column less one: column 14 of row 7 is 713.
// code_description supplies both the names shown under the entry line and the list text of entries
// without a description of their own.
FormField entry_field(int number, int column, const std::string& type, FieldSize size, FieldBinding value) {
  FormField field;
  field.number = number;
  field.row = {0, "", kEntryRow * 100 + column - 1, type, size};
  field.value = std::move(value);
  field.keys = {.escape = true};
  return field;
}

void add_description_fields(Form& form, std::array<std::string, kDescriptionLines>& lines, const std::string& code) {
  // Numbering goes on from the fields already in the form, so this call comes after them: nine
  // fields before it give 10 to 14.
  const int first = static_cast<int>(form.fields.size()) + 1;
  for (int k = 0; k < kDescriptionLines; ++k) {
    FormField field;
    field.number = first + k;
    const int row = kFirstDescriptionRow + k;
    field.row = {k == 0 ? row * 100 : 0, k == 0 ? "DESCRIPTION:" : "", row * 100 + kDescriptionEntryColumn - 1, "A", 50};
    field.value = bind_slot(lines[static_cast<std::size_t>(k)]);
    field.keys = {.escape = true};
    if (k == 0)
      field.check = [&code](std::string& v) {
        return is_blank(v) && parse_number(code) == 0 ? Verdict::refuse("ENTER A DESCRIPTION OR A TRANSACTION CODE")
                                                       : Verdict::accept();
      };
    else
      field.entered = [&lines, k] {
        // The line's own text opens it as well, or text standing after an emptied line could not
        // be reached.
        return !is_blank(lines[static_cast<std::size_t>(k - 1)]) || !is_blank(lines[static_cast<std::size_t>(k)]);
      };
    form.fields.push_back(std::move(field));
  }
}

Verdict check_bill_flag(std::string& value) {
  value = value.substr(0, 1);
  return value == " " || value == "1" || value == "2" || value == "3"
             ? Verdict::accept()
             : Verdict::refuse("BILL FLAG: BLANK-BILL AND PRINT, 1-NO CHARGE, 2-PRINT ONLY, 3-BILL ONLY");
}

Verdict check_tax_code(const std::string& charged, const std::string& word, std::string& value) {
  if (value.find_first_not_of("0123456789") != std::string::npos) return Verdict::refuse();
  // With charged "N", code "3" is refused while "0" still passes.
  if (value != "0" && charged == "N") return Verdict::refuse("SYSTEM NOT CONFIGURED FOR " + word + " SALES TAX");
  return Verdict::accept();
}

std::string code_description(const EntrySession& s, const std::string& code) {
  // The code is the record number in the file. 0 and numbers past the end give an empty
  // description without a read.
  const long long number = static_cast<long long>(parse_number(code));
  if (number < 1 || number > s.tcode.count_from_length()) return "";
  return decode<TransactionCode>(s.tcode.read(number)).description;
}

Verdict check_transaction_code(const EntrySession& s, std::string& value) {
  const double number = parse_number(value);
  // The limit is the configured count, not the file's length, so a code can be accepted and still
  // show no description.
  if (number > s.settings.transaction_codes)
    return Verdict::refuse("TRANSACTION CODES RUN FROM 1 TO " + std::to_string(s.settings.transaction_codes));
  return Verdict::accept();
}

void bind_transaction_code(EntrySession& s, FormField& field, int column, int width) {
  // Holds on to the field by reference, so the field must stay where it is in its form.
  field.decorate = [&s, &field, column, width] { show_name(s, column, width, code_description(s, field.value.get())); };
  field.check = [&s, column, width](std::string& v) {
    show_name(s, column, width, code_description(s, v));
    return check_transaction_code(s, v);
  };
}

void show_name(EntrySession& s, int column, int width, const std::string& text) {
  // Padding to the full width wipes what is left of a longer name shown before.
  show_prompt(s.screen, kNamesRow, column, fit_left(trimmed_right(text), width));
}

std::string first_description(const EntrySession& s, double desc_first, const std::string& code) {
  if (desc_first != 0) {
    const std::vector<std::string> lines = description_lines(s.descriptions, desc_first);
    // A description reference that yields no lines falls through to the text of the code.
    if (!lines.empty()) return lines.front();
  }
  return code_description(s, code);
}

}  // namespace bw
