// Code fields stepping through the numbers in use.
#include "shared/code_field.h"

#include <algorithm>

#include "data/record.h"
#include "shared/prompts.h"

namespace bw {

// Steps a code field through the numbers in use. enter_code_field passes page keys to step_code
// and goes on with the number found; other keys end the entry.
long long step_code(const NumberList& list, long long from, bool forward) {
  if (forward) {
    const long long limit = std::min<long long>(999, list.highest + 1);
    long long n = from;
    do ++n;
    while (n < limit && !list.in_use(n));
    // The loop moves before it tests, so from 999 it reaches 1000 and is brought back to 999. With
    // highest 40, stepping on from 40 gives 41.
    return std::min(n, limit);
  }
  long long n = from;
  do --n;
  while (n > 0 && !list.in_use(n));
  return std::max(n, 0LL);
}

FieldEntry enter_code_field(Screen& screen, const FormField& field, const NumberList& list,
                            const std::function<void(const std::string&)>& shown) {
  std::string value = field.value.get();
  for (;;) {
    const FieldEntry entry = enter_field(screen, field, value);
    if (entry.end != FieldEnd::PageNext && entry.end != FieldEnd::PagePrevious) return entry;
    const long long n = step_code(list, static_cast<long long>(parse_number(value)), entry.end == FieldEnd::PageNext);
    // Padded to three digits, so 7 becomes 007.
    value = right_aligned(n, 3, '0');
    const FieldLook look = field.current();
    show_prompt(screen, position_row(look.entry_pos), position_column(look.entry_pos), value);
    shown(value);
  }
}

}  // namespace bw
