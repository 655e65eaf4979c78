// Saving a new or changed client under the update lock, and copying changes to its other matters.
#include "client/client_save.h"

#include <vector>

#include "data/chain.h"
#include "data/export_file.h"
#include "shared/network_lock.h"
#include "data/text.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// The text of the client field `name` (a field of the layout).
std::string& text_field(Client& client, const char* name) {
  for (const auto& f : Client::layout().fields)
    if (std::string_view(f.name) == name && f.is_text()) return f.text(client, 0);
  throw FormTableError(std::string("no client text field ") + name);
}

// The client record that a number-chain link of a matter names, 0 at the end of the chain.
long long number_neighbour(const ClientFiles& files, double link) {
  return linked_record(files.master, link, "number chain of " + files.master.path());
}

}  // namespace

SaveOutcome save_client(ClientSession& s) {
  Client& edited = s.record;
  {
    ScopedLock lock(kUpdateLock, s.settings);
    if (s.settings.network_kind > 0) s.files.reopen(s.settings.data_path, s.names);
    s.last_number_text = trimmed(s.formatted_number(edited.client_no));
    const bool adding = s.mode == EditMode::Add;
    long long billto_at = 0;  // a new client has no bill-to record yet
    if (adding) {
      Client linked = edited;
      const long long record = add_client(s.files.clients, linked, s.predecessor);
      if (record == 0) return SaveOutcome::Duplicate;
      s.record_no = record;
    } else {
      const Client stored = read_client(s.files.clients.master, s.record_no);
      if (stored.is_deleted()) return SaveOutcome::Gone;
      // The links the save and the copy to the other matters follow are checked before
      // anything is written: a damaged one stops the save with the files as they were.
      billto_at = billto_record(s.files.billto, stored);
      number_neighbour(s.files.clients, stored.number_prev);
      number_neighbour(s.files.clients, stored.number_next);
      if (name_key(edited.search_name) != name_key(s.loaded.search_name))
        change_search_name(s.files.clients, s.record_no, edited.search_name);
    }
    Client saved = with_client_data(read_client(s.files.clients.master, s.record_no), edited);
    if (saved.opt_bill_to != "N") {
      s.billto.client_no = saved.client_no;
      if (billto_at == 0)
        append_billto(s.files.billto, s.billto, saved);
      else
        write_billto(s.files.billto, billto_at, s.billto);
    }
    write_client(s.files.clients.master, s.record_no, saved);
    // Written once the client is on file, so that the companion program never hears of
    // a client that a duplicate number kept out.
    if (s.settings.companion_export == "Y" && (adding || export_fields_differ(s.loaded, saved)))
      append_export_record(s.names.export_file, adding ? ExportMode::Added : ExportMode::Changed, saved,
                           s.typed_number, s.settings.today);
    edited = saved;
  }
  s.files.reopen(s.settings.data_path, s.names);
  return SaveOutcome::Saved;
}

void show_duplicate_warning(ClientSession& s) {
  Screen& screen = s.screen;
  Console& console = screen.console();
  screen.console().clear_rows(4, Console::kRows, screen.settings().background_colour);
  console.put_text(4, 1, "WARNING:", {screen.settings().normal_colour + kBlinking, screen.settings().background_colour});
  show_prompt(screen, 4, 9, " *** DUPLICATE CLIENT NUMBER: " + trimmed(s.formatted_number(s.record.client_no)) + " ***");
  show_prompt(screen, 6, 10, "Another terminal has just added this same number.  Your entry");
  show_prompt(screen, 7, 10, "has been ignored.");
  show_prompt(screen, 10, 1, "ENTER 'OK' TO CONTINUE...");
  std::string answer;
  for (;;) {
    const FieldResult result = ask_field(screen, 10, 26, "A", 2, answer, {.escape_allowed = true});
    if (result.aborted || result.value == "OK" || result.value == "ok") return;
    answer.clear();
  }
}

void offer_copy_to_other_matters(ClientSession& s) {
  // Name, the address lines, city, state, zip, contact and phone: screen 1 fields 1 and 3-10.
  const auto rows = client_screen_tables()[0].rows;
  struct Change {
    std::size_t field;
    std::string value;
  };
  std::vector<Change> changes;
  for (std::size_t k : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    const char* name = rows[k].bound;
    const std::string now = text_field(s.record, name);
    if (now != text_field(s.loaded, name)) changes.push_back({k, now});
  }
  if (changes.empty()) return;

  const ClientFiles& files = s.files.clients;
  const double part = client_part(s.record.client_no, s.matter_digits);
  auto same_client = [&](double link) {
    const long long record = number_neighbour(files, link);
    return record != 0 && client_part(read_client(files.master, record).client_no, s.matter_digits) == part;
  };
  if (same_client(s.record.number_prev) || !same_client(s.record.number_next)) return;

  Screen& screen = s.screen;
  screen.console().clear_rows(4, Console::kRows, screen.settings().background_colour);
  const std::string number = trimmed(s.formatted_number(s.record.client_no));
  show_prompt(screen, 4, 1, "THE FOLLOWING FIELDS HAVE BEEN CHANGED FOR " + s.settings.client_word + " #: " + number);
  const int count = static_cast<int>(changes.size());
  for (int i = 0; i < count; ++i) {
    const Change& change = changes[static_cast<std::size_t>(i)];
    show_prompt(screen, 6 + i, 1, s.forms[0].fields[change.field].row.prompt);
    screen.console().put_text(6 + i, 20, change.value, screen.input());
  }
  const std::string question = "CHANGE ALL OTHER FILES FOR THIS " + s.settings.client_word + "? (Y/N):";
  show_prompt(screen, 7 + count, 1, question);
  std::string answer = " ";
  while (ask_letter(screen, 7 + count, static_cast<int>(question.size()) + 2, answer, "YN") != Answer::Accepted) {
  }
  if (answer != "Y") return;

  const std::string changing = "CHANGING " + s.settings.client_word + " #:";
  show_prompt(screen, 9 + count, 1, changing);
  ScopedLock lock(kUpdateLock, s.settings);
  ChainCursor cursor(files.master, "number chain of " + files.master.path());
  for (long long next = cursor.follow(s.record.number_next); next != 0;) {
    Client matter = read_client(files.master, next);
    if (client_part(matter.client_no, s.matter_digits) != part) break;
    show_prompt(screen, 9 + count, static_cast<int>(changing.size()) + 2, trimmed(s.formatted_number(matter.client_no)));
    for (const Change& change : changes) text_field(matter, rows[change.field].bound) = change.value;
    write_client(s.files.clients.master, next, matter);
    next = cursor.follow(matter.number_next);
  }
}

}  // namespace bw
