// Binding a form field to a field of a record layout by its name, checked when the table is built.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "data/layout.h"
#include "shared/form.h"
#include "shared/prompts.h"
#include "shared/numeric_display.h"

namespace bw {

// Element `element` of the layout field `name` of `record`, for a form field of `type`
// and `size`. A name the layout does not have, an element past its count, a decimal
// field on text or text on a binary field, or a text field whose width is not the
// entry's, throws FormTableError.
template <class R>
FieldBinding bind_layout_field(R& record, std::string_view name, int element, std::string_view type, FieldSize size) {
  const FieldSpec<R>* spec = nullptr;
  for (const auto& f : R::layout().fields)
    if (name == f.name) spec = &f;
  const std::string field = fmt::format("{}[{}]", name, element);
  if (!spec) throw FormTableError("screen table: the record has no field " + std::string(name));
  if (element < 0 || element >= spec->count) throw FormTableError("screen table: no element " + field);
  if (is_decimal_type(type)) {
    if (spec->is_text()) throw FormTableError("screen table: decimal entry on the text field " + field);
    auto number = spec->number;
    return {[&record, number, element] { return std::to_string(std::llround(number(record, element))); },
            [&record, number, element](const std::string& units) {
              number(record, element) = std::round(std::stod(units.empty() ? "0" : units));
            }};
  }
  if (!spec->is_text()) throw FormTableError("screen table: text entry on the binary field " + field);
  const int width = type == "M" ? 6 : size.width;
  if (width != spec->width)
    throw FormTableError(fmt::format("screen table: {} is {} wide, its entry {}", field, spec->width, width));
  auto text = spec->text;
  return {[&record, text, element] { return text(record, element); },
          [&record, text, element](const std::string& value) { text(record, element) = value; }};
}

// A one-letter field whose answers stand for values (Choice, shared/prompts.h): its
// binding shows the letter of the current value and sets the value of the letter
// accepted, and its choices are the letters.
template <class T>
void bind_choices(FormField& field, T& value, std::initializer_list<Choice<T>> choices) {
  std::vector<Choice<T>> list(choices);
  field.choices.clear();
  for (const Choice<T>& choice : list) field.choices += choice.letter;
  field.value = {[&value, list] {
                   for (const Choice<T>& choice : list)
                     if (choice.value == value) return std::string(1, choice.letter);
                   return std::string(" ");
                 },
                 [&value, list](const std::string& letter) {
                   for (const Choice<T>& choice : list)
                     if (!letter.empty() && letter[0] == choice.letter) value = choice.value;
                 }};
}

}  // namespace bw
