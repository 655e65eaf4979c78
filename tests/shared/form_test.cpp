// The form engine: bindings checked against the record layout, skipped fields, back, checks.
#include "shared/form.h"

#include <gtest/gtest.h>

#include "data/billto_file.h"
#include "shared/form_binding.h"
#include "shared/script_console.h"

namespace bw {
namespace {

// Checks that a form field can only be bound where name, index, type and size match the record,
// then drives whole forms with scripted keys. ThreeFields builds a form of three five-character
// fields over its own strings. A test passes a key script through ScriptConsole and Screen to
// run_form, then compares the returned end, the strings and the console rows. The form refers to
// the fixture's members, so a ThreeFields must stay where it was built while its form runs.
TEST(FormBinding, ARowThatDoesNotFitItsRecordIsRefused) {
  BillTo billto;
  // Index 4 is the last billto_line entry, since indexes count from 0 and 5 is refused below.
  EXPECT_NO_THROW(bind_layout_field(billto, "billto_line", 4, "PA", 35));
  EXPECT_THROW(bind_layout_field(billto, "billto_lines", 0, "PA", 35), FormTableError);
  EXPECT_THROW(bind_layout_field(billto, "billto_line", 5, "PA", 35), FormTableError);
  EXPECT_THROW(bind_layout_field(billto, "billto_line", 0, "PA", 30), FormTableError);
  EXPECT_THROW(bind_layout_field(billto, "billto_line", 0, "D", 11.2), FormTableError);
  EXPECT_THROW(bind_layout_field(billto, "client_no", 0, "A", 8), FormTableError);
  // A decimal field reads and writes the binary value in units of its last decimal.
  FieldBinding number = bind_layout_field(billto, "client_no", 0, "D", 11.2);
  // The text is the bare count of units without a point: with two decimals 104001 stands for
  // 1040.01, and get returns the same digits.
  number.set("104001");
  EXPECT_EQ(billto.client_no, 104001);
  EXPECT_EQ(number.get(), "104001");
}

struct ThreeFields {
  std::string first = "A", second = "B", third = "C";
  bool second_entered = false;
  Form form;
  ThreeFields() {
    form.message_pos = 2100;
    std::string* slots[] = {&first, &second, &third};
    for (int n = 1; n <= 3; ++n) {
      FormField field;
      field.number = n;
      // Positions are row times 100 plus column, both from 0: field 2 has its label at 500, row 5
      // column 0, and its value at 510, column 10.
      field.row = {n * 100 + 300, "FIELD " + std::to_string(n) + ":", n * 100 + 310, "A", 5};
      field.value = bind_slot(*slots[n - 1]);
      field.keys.escape = true;
      form.fields.push_back(field);
    }
    form.fields[1].entered = [this] { return second_entered; };
    form.fields[2].check = [](std::string& value) {
      return value.starts_with("X") ? Verdict::refuse("NO X") : Verdict::accept();
    };
  }
};

TEST(Form, BackAndForthOverTheFieldsEnteredWithTheirChecks) {
  ThreeFields t;
  // Field 2 is skipped both ways; X is refused at field 3 with its message, which the
  // next entry clears.
  ScriptConsole console(parse_key_script("one{Enter}{Left}two{Enter}X{Enter}{Wait}{Enter}"));
  Screen screen(console, ScreenSettings{});
  paint_form(screen, t.form);
  EXPECT_EQ(console.row_text(5).substr(0, 16), "FIELD 2:  B     ");
  const FormEnd end = run_form(screen, t.form);
  EXPECT_EQ(end.kind, FormEnd::Done);
  // A value that was entered comes back padded to the field's five places, while the skipped field
  // 2 keeps its bare "B".
  EXPECT_EQ(t.first, "two  ");
  EXPECT_EQ(t.second, "B");
  // The refused X was never stored, so the last Enter accepts the old value.
  EXPECT_EQ(t.third, "C    ");
  EXPECT_EQ(console.bells(), 1);
  EXPECT_EQ(console.row_text(21).substr(0, 4), "    ");
}

TEST(Form, KeysTheFieldAllowsEndTheFormThere) {
  ThreeFields t;
  t.second_entered = true;
  ScriptConsole console(parse_key_script("{Enter}{Esc}{Left}{Left}"));
  Screen screen(console, ScreenSettings{});
  FormEnd end = run_form(screen, t.form);
  EXPECT_EQ(end.kind, FormEnd::Escape);
  EXPECT_EQ(end.field, 1);
  // The second run takes the keys the first left over: one {Left} moves from field index 1 to 0,
  // the next leaves the form backwards.
  end = run_form(screen, t.form, end.field);
  EXPECT_EQ(end.kind, FormEnd::Back);
  EXPECT_EQ(end.field, 0);
}

}  // namespace
}  // namespace bw
