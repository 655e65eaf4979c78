// The client-number prompt of the client program.
#include "client/number_prompt.h"

#include <algorithm>

#include "data/chain.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// Runs the prompt on row 3 where a client is chosen by number, by search name or by paging. ask
// loops until there is an outcome: an entry of digits and points goes to by_number, which settles
// it at once, while other text goes to a name search that only shows its match and asks again.
// show puts a client into the session for viewing; load also sets the copy that later changes are
// measured against. shown_ and order_ tell browse where to go on from and along which order.
constexpr int kRow = 3, kColumn = 21, kWidth = 12;
constexpr int kFoundColumn = 36;
constexpr int kHintColumn = 26;

// An empty entry would pass too, so ask deals with that case first. Whether digits and points form
// a proper number is left to typed_client_number.
bool is_number_entry(const std::string& entry) { return entry.find_first_not_of("0123456789.") == std::string::npos; }


}  // namespace

void NumberPrompt::refuse(const std::string& message) {
  blank_row(s_.screen, kRow, kFoundColumn);
  s_.screen.console().put_text(kRow, kFoundColumn, message, s_.screen.input());
  s_.screen.bell();
}

void NumberPrompt::show_found_number(const std::string& number) {
  blank_row(s_.screen, kRow, kFoundColumn);
  s_.screen.console().put_text(kRow, kFoundColumn, number, s_.screen.input());
}

// Screen 1 of the client at `record`, as the prompt shows a client before it is chosen.
void NumberPrompt::show(long long record) {
  s_.record = read_client(s_.files.clients.master, record);
  s_.record_no = record;
  s_.mode = EditMode::Change;
  shown_ = record;
  paint_client_();
}

bool NumberPrompt::browse(StepDirection direction, std::string& text) {
  const ClientOrder order = order_ == Order::Name ? ClientOrder::Name : ClientOrder::Number;
  ChainCursor guard(s_.files.clients.master, "step " + s_.files.clients.master.path());
  long long record = step(s_.files.clients, shown_, direction, order);
  // Deleted clients are stepped over in the direction of travel. When the chain ends, shown_ is
  // left alone, so the opposite key goes on from the client still on the screen.
  while (record != 0 && read_client(s_.files.clients.master, record).is_deleted())
    record = guard.follow(static_cast<double>(step(s_.files.clients, record, direction, order)));
  if (record == 0) {
    refuse("END OF SEARCH");
    return false;
  }
  show(record);
  const std::string number = trimmed(s_.formatted_number(s_.record.client_no));
  // In name order the typed name stays in the prompt, because ask takes an unchanged entry as
  // choosing the client shown.
  if (order_ == Order::Number) text = number;
  show_found_number(number);
  return true;
}

void NumberPrompt::load(long long record) {
  s_.record = read_client(s_.files.clients.master, record);
  s_.record_no = record;
  s_.mode = EditMode::Change;
  s_.loaded = s_.record;
  last_found_ = s_.record.client_no;
}

std::optional<NumberPrompt::Outcome> NumberPrompt::by_number(const std::string& entry, std::string& text) {
  const std::optional<ClientNumber> typed = typed_client_number(entry, s_.number_format);
  if (!typed) {
    s_.screen.bell();
    return std::nullopt;
  }
  const double target = typed->stored();
  if (target == 0) return std::nullopt;
  const NumberSearch search = find_by_number(s_.files.clients, target, s_.matter_digits);
  // Kept even when the number is not found, since saving a new client checks from this place for a
  // duplicate.
  s_.predecessor = search.predecessor;
  // A deleted client counts as not on file, so its number can be added again.
  if (search.found && !read_client(s_.files.clients.master, search.record).is_deleted()) {
    load(search.record);
    s_.row3_text = s_.typed_number = entry;
    s_.found_number.clear();
    text = trimmed(s_.formatted_number(target));
    return Outcome::Found;
  }
  last_found_ = 0;
  if (s_.display_only) {
    refuse("NOT ON FILE");
    return std::nullopt;
  }
  Client fresh = new_client_record(target, s_.settings.default_options, s_.settings.today, s_.last_city, s_.last_state);
  if (search.same_client && search.record > 0) {
    // Another matter of the client lends its name, address block and timekeepers.
    const Record other = s_.files.clients.master.read(search.record);
    Record bytes = encode(fresh);
    // Copies bytes 0 to 240 and then 411 to 419 of the stored record, so these offsets must follow
    // any change to the client record's layout.
    std::copy(other.data(), other.data() + 241, bytes.data());
    std::copy(other.data() + 411, other.data() + 420, bytes.data() + 411);
    fresh = decode<Client>(bytes);
    // Set again after the copy, so the new client keeps the typed number whatever the copied bytes
    // held.
    fresh.client_no = target;
  }
  s_.record = fresh;
  // There is no record yet; 0 also becomes shown_ in ask.
  s_.record_no = 0;
  s_.mode = EditMode::Add;
  s_.loaded = fresh;
  s_.row3_text = s_.typed_number = entry;
  s_.found_number.clear();
  text = entry;
  return Outcome::Add;
}

// Esc shows "END" and waits: Enter leaves, Backspace returns to the prompt.
bool NumberPrompt::escape_leaves() {
  Console& console = s_.screen.console();
  console.put_text(kRow, kColumn, "END" + std::string(kWidth - 3, ' '), s_.screen.input());
  for (;;) {
    console.set_cursor(kRow, kColumn + 3);
    const Key key = console.read_key();
    if (key.is_extended()) continue;
    if (key.ch == 13) return true;
    if (key.ch == s_.screen.settings().key_backspace) return false;
  }
}

NumberPrompt::Outcome NumberPrompt::ask(std::string text) {
  for (;;) {
    s_.screen.console().put_text(23, kHintColumn, "F3 - Back up, F4 - Advance", s_.screen.input());
    const std::string offered = text;
    const FieldResult result =
        ask_field(s_.screen, kRow, kColumn, "A", kWidth, text, {.escape_allowed = true, .page_keys_allowed = true});
    if (result.aborted) {
      if (escape_leaves()) return Outcome::Leave;
      continue;
    }
    if (result.back) continue;
    if (result.page != PageCode::None) {
      browse(result.page == PageCode::Advance ? StepDirection::Next : StepDirection::Previous, text);
      continue;
    }
    std::string entry = trimmed(result.value);
    // The prompt was left as offered and the cursor never moved. After SMITH has brought up a
    // client, a bare Enter therefore takes that client instead of searching again.
    const bool untouched = result.cursor == 0 && entry == trimmed(offered);
    if (untouched && shown_ != 0 && !entry.empty() && s_.record_no == shown_ && order_ == Order::Name) {
      load(shown_);
      s_.row3_text = entry;
      s_.found_number = s_.typed_number = trimmed(s_.formatted_number(s_.record.client_no));
      return Outcome::Found;
    }
    // An emptied prompt stands for the last number used; if there is none, the prompt just
    // repeats.
    if (entry.empty()) entry = trimmed(s_.last_number_text);
    if (entry.empty()) continue;
    text = entry;
    if (is_number_entry(entry)) {
      order_ = Order::Number;
      const std::optional<Outcome> outcome = by_number(entry, text);
      if (!outcome) continue;
      shown_ = s_.record_no;
      return *outcome;
    }
    order_ = Order::Name;
    // Search names are eight characters long, so a longer entry could not match. Blanks left at
    // the cut go too: "Van der Berg" is searched as "VAN DER".
    const std::string prefix = trimmed_right(upper_cased(entry).substr(0, 8));
    const NameSearch search = find_by_name(s_.files.clients, prefix);
    if (search.record == 0) {
      refuse("END OF SEARCH");
      continue;
    }
    show(search.record);
    show_found_number(trimmed(s_.formatted_number(s_.record.client_no)));
  }
}

}  // namespace bw
