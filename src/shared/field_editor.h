// The field editor that asks every question: a typed, fixed-width field edited in place.
#pragma once

#include <string>

#include "data/picture.h"
#include "shared/screen.h"

namespace bw {

// Set by the caller before each call. Types: "A" text, "N" digits, "D" signed decimal,
// "AD" unsigned decimal, "M" decimal, "SA"/"SN" accepted as soon as they are full,
// "PA"/"PN" shown with dots when empty ("S" types are dotted too).
struct FieldRequest {
  int position = 0;  // row x 100 + column - 1
  std::string type = "A";
  FieldSize size = 1;  // w.d: width w, d decimals
  // The value shown and edited: text, or for decimal types the stored whole number of
  // units of the last decimal ("1250" in a 7.2 field shows 12.50). On return: the
  // accepted value in its final form.
  std::string value;
  // These options (up to the range) are reset after every call, so each question sets its own.
  bool escape_allowed = false;    // escape at the first position sets the abort flag
  bool page_keys_allowed = false; // advance / back-up at the first position end the field
  bool truncate_allowed = false;  // the truncate key accepts the text up to the cursor
  bool clear_allowed = false;     // the clear key at the first position ends the field
  double minimum = 0;
  double maximum = 0;  // 0: no range check
  int start_column = 0;
};

enum class PageCode { None = 0, Advance = 1, BackUp = 2 };

struct FieldResult {
  std::string value;
  // Decimal types: the value in units of the last decimal (12.50 gives 1250); digits:
  // their number; text: 0.
  long long number = 0;
  bool back = false;  // moved left past the first position
  PageCode page = PageCode::None;
  bool clear = false;
  bool truncated = false;  // the truncate key accepted the text up to the cursor
  bool aborted = false;  // escape ended the field (the screen's abort flag is set too)
  int cursor = 0;        // characters before the cursor when the field was left
  // Whether the field ended with an accepted value (not back, abort, page or clear).
  bool accepted() const { return !back && page == PageCode::None && !clear && !aborted; }
};

// Asks the question; escape sets the screen's abort flag. The request's value becomes the
// accepted value (it keeps the old one when the field ends otherwise) and its options are reset.
FieldResult input_field(Screen& screen, FieldRequest& request);

// The value in the field's final form, as input_field shows it.
std::string field_text(const FieldRequest& request);
// Only the display: the value in its final form at the position, in the current colour.
void show_field(Screen& screen, const FieldRequest& request);

}  // namespace bw
