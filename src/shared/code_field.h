// A field that takes the number of a numbered list (timekeepers, categories): F3/Page Up and
// F4/Page Down step through the numbers in use.
#pragma once

#include <functional>
#include <string>

#include "shared/form.h"

namespace bw {

struct NumberList {
  long long highest = 0;                    // the list's numbers run from 1 to this (999 at most)
  std::function<bool(long long)> in_use;    // whether a number is one in use
};

// The number in use after `from` (or before it); past the last one in use it stops at
// highest + 1 (999 at most), before the first at 0.
long long step_code(const NumberList& list, long long from, bool forward);

// Enters `field` (a three-digit number); each step shows the number stepped to and calls
// `shown` with it, and the entry goes on. Ends as enter_field does for every other key.
FieldEntry enter_code_field(Screen& screen, const FormField& field, const NumberList& list,
                            const std::function<void(const std::string&)>& shown);

}  // namespace bw
