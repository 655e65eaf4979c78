// Finding the client at the entry programs' prompt.
#include "entry/client_choice.h"

#include "data/chain.h"
#include "data/text.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// Runs the prompt at row 3, where a client is picked by number, by search name or by paging.
// choose_client builds a Prompt, whose ask loops until there is a choice or an exit. show keeps
// the record on view in shown_, where browse goes on from, while by_name_ sets the order of
// paging. The chosen client itself is left in the session; the returned ClientChoice only tells
// how the prompt ended.
constexpr int kRow = 3, kColumn = 21, kWidth = 12;
constexpr int kNameColumn = 36;

// Digits and points only: "12.5" is a number, "3M" a name. An empty entry would pass too, so ask
// deals with that case first.
bool is_number_entry(const std::string& entry) { return entry.find_first_not_of("0123456789.") == std::string::npos; }

class Prompt {
 public:
  explicit Prompt(EntrySession& session) : s_(session) {}
  ClientChoice ask(std::string text);

 private:
  void say(const std::string& message, bool ring) {
    blank_row(s_.screen, kRow, kNameColumn);
    s_.screen.console().put_text(kRow, kNameColumn, message, s_.screen.input());
    if (ring) s_.screen.bell();
  }
  // The client at `record` shown beside the prompt, where browsing goes on from.
  void show(long long record) {
    shown_ = record;
    const Client c = read_client(s_.clients.master, record);
    say(fit_left(s_.formatted_number(c.client_no), 12) + trimmed_right(c.name).substr(0, 32), false);
  }
  void browse(bool forward, std::string& text);
  void choose(long long record) {
    s_.client_record = record;
    s_.reload_client();
  }

  EntrySession& s_;
  // 0 while no client is on view; an empty entry then just asks again.
  long long shown_ = 0;
  bool by_name_ = false;
};

void Prompt::browse(bool forward, std::string& text) {
  const ClientOrder order = by_name_ ? ClientOrder::Name : ClientOrder::Number;
  const StepDirection direction = forward ? StepDirection::Next : StepDirection::Previous;
  ChainCursor guard(s_.clients.master.count_from_length(), "step " + s_.clients.master.path());
  long long record = step(s_.clients, shown_, direction, order);
  while (record != 0 && read_client(s_.clients.master, record).is_deleted())
    record = guard.follow(static_cast<double>(step(s_.clients, record, direction, order)));
  // shown_ stays as it was, so paging the other way goes on from the client still remembered.
  if (record == 0) {
    say("END OF SEARCH", true);
    return;
  }
  show(record);
  // In number order the prompt takes over the number on view, so a plain Enter finds that client
  // by number. In name order the typed name stays, and ask recognizes the untouched field instead.
  if (!by_name_) text = s_.formatted_number(read_client(s_.clients.master, record).client_no);
}

ClientChoice Prompt::ask(std::string text) {
  for (;;) {
    show_hint_line(s_.screen, "F3-Back up, F4-Advance, F5-" + s_.settings.client_word + " maintenance");
    const std::string offered = text;
    FieldRequest request{.position = kRow * 100 + kColumn - 1, .type = "A", .size = kWidth, .value = text};
    request.escape_allowed = request.page_keys_allowed = request.clear_allowed = true;
    const FieldResult result = input_field(s_.screen, request);
    if (result.aborted) return {ClientChoice::Leave};
    if (result.clear) {
      // F5 works at the first position: the number the prompt holds goes to the client program.
      const std::optional<ClientNumber> typed = typed_client_number(trimmed(text), s_.settings.client_number_format);
      return {ClientChoice::ClientProgram, typed ? typed->stored() : 0};
    }
    if (result.back) continue;
    if (result.page != PageCode::None) {
      browse(result.page == PageCode::Advance, text);
      continue;
    }
    const std::string entry = trimmed(result.value);
    const bool untouched = result.cursor == 0 && entry == trimmed(offered);
    // Enter takes the client on view if the field was emptied or, after a name, left alone with
    // the cursor at 0. SMITH shows the first match and a second Enter picks it; typing the name
    // anew searches again.
    if (shown_ != 0 && (entry.empty() || (untouched && by_name_))) {
      choose(shown_);
      return {ClientChoice::Chosen};
    }
    if (entry.empty()) continue;
    text = entry;
    if (is_number_entry(entry)) {
      by_name_ = false;
      const std::optional<ClientNumber> typed = typed_client_number(entry, s_.settings.client_number_format);
      if (!typed || typed->stored() == 0) {
        s_.screen.bell();
        continue;
      }
      const NumberSearch search = find_by_number(s_.clients, typed->stored(), s_.settings.client_number_format.matter);
      if (search.found && !read_client(s_.clients.master, search.record).is_deleted()) {
        choose(search.record);
        return {ClientChoice::Chosen};
      }
      say("NOT ON FILE", true);
      // Forgets the client shown before, or an empty entry after the failed search would still
      // choose it.
      shown_ = 0;
      continue;
    }
    by_name_ = true;
    // Only the first eight characters count: "Johnson & Co" is cut to "JOHNSON " and searched as
    // "JOHNSON".
    const NameSearch search = find_by_name(s_.clients, trimmed_right(upper_cased(entry).substr(0, 8)));
    long long record = search.record;
    // Deleted clients are passed over in name order, so the one shown may have a later name than
    // the one typed.
    while (record != 0 && read_client(s_.clients.master, record).is_deleted())
      record = step(s_.clients, record, StepDirection::Next, ClientOrder::Name);
    if (record == 0) {
      say("END OF SEARCH", true);
      continue;
    }
    // A name only brings a client into view and the loop asks again, whereas a number that is
    // found chooses at once.
    show(record);
  }
}

}  // namespace

ClientChoice choose_client(EntrySession& session, std::string text) { return Prompt(session).ask(std::move(text)); }

// Paints from the session's client, so that must have been loaded before the call.
void show_chosen_client(EntrySession& s) {
  show_prompt(s.screen, kRow, 1, s.settings.client_word + ":");
  s.screen.console().put_text(kRow, kColumn, fit_left(s.formatted_number(s.client.client_no), kWidth), s.screen.input());
  blank_row(s.screen, kRow, kNameColumn);
  show_prompt(s.screen, kRow, kNameColumn, trimmed_right(s.client.name).substr(0, 44));
}

}  // namespace bw
