// Positioning the client walk, filtering each client as it comes, and the grouped passes.
#include "statement/client_selection.h"

#include <cmath>

#include "data/record.h"
#include "data/text.h"
#include "data/work_files.h"

namespace bw {

namespace {
bool name_order(const StatementRun& run) { return run.client_order == ClientOrder::Name; }

int code_number(std::string_view text) { return static_cast<int>(std::floor(parse_number(text))); }

// The primary or the secondary timekeeper of the client, as the run selects by.
const std::string& selected_timekeeper(const Client& client, TimekeeperKind kind) {
  return kind == TimekeeperKind::Primary ? client.tk_primary : client.tk_secondary;
}
std::string_view selected_timekeeper(const ClientView& client, TimekeeperKind kind) {
  return kind == TimekeeperKind::Primary ? client.tk_primary() : client.tk_secondary();
}

// The frequency question's answers 1, 2 and 3.
std::string frequency_digit(FrequencySelect select) {
  // The inverse of the cast in ask_frequency: enum value 0 shows as "1" and 2 as "3", so the
  // values must stay consecutive from 0.
  return std::string(1, static_cast<char>('1' + static_cast<int>(select)));
}
}  // namespace

int selection_code(const Client& client, const StatementRun& run) {
  return code_number(selected_timekeeper(client, run.code_kind));
}

// `chain_` is only a placeholder here; start_pass has to run before next can follow a link.
ClientSelection::ClientSelection(Screen& screen, StatementFiles& files, const StatementConfig& config,
                                 StatementRun& run)
    : screen_(screen), files_(files), config_(config), run_(run), chain_(0, "") {}

// Call this before search, because it clears `next` and would wipe the position search sets. A
// later pass keeps the ordered list and its count and only rewinds the read position, so the
// parked clients are scanned from the top for the new code.
void ClientSelection::start_pass(int code, bool first_pass) {
  SelectionState& s = run_.selection;
  s.current = s.next = s.pending = 0;
  s.end_of_list = false;
  s.ordered_position = 0;
  s.pass_code = code;
  s.first_pass = first_pass;
  look_ahead_.stop();
  if (first_pass) {
    s.ordered_count = 0;
    s.code_seen.fill(false);
  }
  chain_ = ChainCursor(files_.clients.master, "walk " + files_.clients.master.path());
}

void ClientSelection::search() {
  const ClientFiles& clients = files_.clients;
  const ClientOrder order = run_.client_order;
  // The first client not below the key: the match, else the one after the last client
  // below it (from record 0 a step gives the head of the chain).
  auto first_not_below = [&](long long match, long long predecessor) {
    // A match of 0 means no client fits the key exactly, and the walk then begins one step after
    // the predecessor.
    return match != 0 ? match : step(clients, predecessor, StepDirection::Next, order);
  };
  long long first = step(clients, 0, StepDirection::Next, order);
  if (name_order(run_)) {
    if (const std::string prefix = trimmed_right(run_.first_name); !prefix.empty()) {
      const NameSearch found = find_by_name(clients, prefix);
      first = first_not_below(found.record, found.predecessor);
    }
  } else if (const double number = parse_number(run_.first_number); number > 0) {
    const NumberSearch found = find_by_number(clients, number, config_.number_format.matter);
    first = first_not_below(found.found ? found.record : 0, found.predecessor);
  }
  // Kept as a double, the form of the links in the client records, since next hands either one to
  // the chain guard.
  run_.selection.next = static_cast<double>(first);
}

bool ClientSelection::later_grouped_pass() const {
  return config_.run_mode.batch && run_.code_order && !run_.selection.first_pass;
}

// The position is raised before the read, so entries count from 1 and each is looked at once in a
// pass. With codes 3, 5, 3 parked and pass code 5, the first call reads entries 1 and 2 and
// returns the second; the next call reads entry 3 and returns 0.
long long ClientSelection::next_ordered_record() {
  SelectionState& s = run_.selection;
  while (s.ordered_position < s.ordered_count) {
    const OrderEntry entry = decode<OrderEntry>(files_.ord.read(++s.ordered_position));
    if (code_number(entry.tk_code) == s.pass_code) return static_cast<long long>(entry.client_record);
  }
  return 0;
}

// Skip lets the walk go on and EndOfList ends it, so EndOfList may come only from the key the
// chain is sorted by.
ClientSelection::Verdict ClientSelection::verdict(const ClientView& client) const {
  if (client.is_deleted()) return Verdict::Skip;
  // Outside a batch run the ranges, the timekeeper code and the frequency do not apply: a client
  // that is not deleted is admitted.
  if (!config_.run_mode.batch) return Verdict::Admit;
  const double number = client.client_no();
  if (number < parse_number(run_.first_number)) return Verdict::Skip;
  // In number order all later clients are above the limit too, so the walk can end. In name order
  // a later name may have a lower number, so this client alone is skipped.
  const bool above_last = number > parse_number(run_.last_number);
  if (name_order(run_)) {
    if (client.search_name() < run_.first_name) return Verdict::Skip;
    if (client.search_name() > run_.last_name) return Verdict::EndOfList;
    if (above_last) return Verdict::Skip;
  } else if (above_last) {
    return Verdict::EndOfList;
  }
  const int code = code_number(selected_timekeeper(client, run_.code_kind));
  if (code < code_number(run_.first_code) || code > code_number(run_.last_code)) return Verdict::Skip;
  const bool frequency_matches = client.option(client_field::opt_frequency) == run_.frequency;
  if (run_.frequency_select == FrequencySelect::Specific && !frequency_matches) return Verdict::Skip;
  if (run_.frequency_select == FrequencySelect::AllButSpecific && frequency_matches) return Verdict::Skip;
  return Verdict::Admit;
}

// A client comes from one of three sources, tried in this order: the pending record of a restart,
// the parked list in a later grouped pass, or the chain. All three go through the same verdict.
long long ClientSelection::next() {
  SelectionState& s = run_.selection;
  while (!s.end_of_list) {
    // Polled for each client looked at, not just each one admitted, so escape also works during a
    // long run of skipped clients.
    screen_.poll_abort(run_.key_wait_message());
    if (screen_.aborted()) {
      s.end_of_list = true;
      break;
    }
    long long record = 0;
    // Settled before the pending record is taken, because the exchange below sets `pending` to 0
    // and the client would then look like one from the chain. Its link would overwrite the `next`
    // that restart put back.
    const bool from_chain = s.pending == 0 && !later_grouped_pass();
    if (s.pending != 0) {
      record = std::exchange(s.pending, 0);
    } else if (later_grouped_pass()) {
      record = next_ordered_record();
    } else {
      record = chain_.follow(s.next);
    }
    if (record == 0) {
      s.end_of_list = true;
      break;
    }
    read_client(record, from_chain);
    const ClientView client(read_);
    // The link goes to the guard as stored: it refuses a fraction and a link past the file.
    if (from_chain) s.next = name_order(run_) ? client.name_next() : client.number_next();
    // Started only after `next` holds this client's link, so the reader begins with the client
    // after this one. If the look-ahead gave up on a mismatch, it is started again here.
    if (from_chain && reads_ahead() && !look_ahead_.running())
      look_ahead_.start(look_ahead_files(), s.next,
                        name_order(run_) ? client_field::name_next : client_field::number_next);
    s.current = record;
    const Verdict found = verdict(client);
    if (found == Verdict::Admit) {
      // A skipped client is judged in `read_` alone, so `run.client` keeps the last admitted one
      // until another passes the filter.
      decode_into(run_.client, read_);
      run_.client_record = record;
      return record;
    }
    // The flag stays set, so further calls return 0 until start_pass or restart clears it.
    if (found == Verdict::EndOfList) s.end_of_list = true;
  }
  look_ahead_.stop();
  return 0;
}

void ClientSelection::read_client(long long record, bool from_chain) {
  // Pending and parked records are not asked of the look-ahead: it expects the chain's next client
  // and stops on any other.
  if (!from_chain || !look_ahead_.hold(look_ahead_files(), record)) {
    // The chain's order is not the file's: a jump reads the one record.
    files_.clients.master.expect_reads(record, record);
  }
  files_.clients.master.read(record, read_);
}

bool ClientSelection::park_for_later_pass() {
  SelectionState& s = run_.selection;
  if (!config_.run_mode.batch || !s.first_pass) return false;
  const int code = selection_code(run_.client, run_);
  // Marked before the grouping test, so code_seen also answers for an ungrouped run. A code
  // outside the table is not marked, though its client can still be parked.
  if (code >= 0 && code < SelectionState::kCodes) s.code_seen[static_cast<std::size_t>(code)] = true;
  if (!run_.code_order || code == s.pass_code) return false;
  OrderEntry entry;
  entry.client_record = static_cast<double>(run_.client_record);
  entry.tk_code = selected_timekeeper(run_.client, run_.code_kind);
  files_.ord.write(++s.ordered_count, encode(entry));
  return true;
}

void ClientSelection::restart(const SelectionRestart& restart) {
  SelectionState& s = run_.selection;
  s.pending = restart.record;
  s.next = restart.next;
  // The count goes back with the position, so clients parked again on the second walk overwrite
  // their earlier entries instead of being listed twice.
  s.ordered_count = restart.ordered_count;
  s.ordered_position = restart.ordered_position;
  // The group may have ended because the list did; with the flag still set, next would return
  // nothing.
  s.end_of_list = false;
  look_ahead_.stop();
  // The walk goes over the group's clients again; the guard against a looping chain
  // counts from here.
  chain_ = ChainCursor(files_.clients.master.count_from_length(), "walk " + files_.clients.master.path());
}

bool ClientSelection::code_seen(int code) const {
  return code >= 0 && code < SelectionState::kCodes && run_.selection.code_seen[static_cast<std::size_t>(code)];
}

Answer ask_frequency(Screen& screen, int row, StatementRun& run) {
  for (;;) {
    show_prompt(screen, row, 1, "SELECT FREQ (1-SPECIFIC,2-ALL BUT SPECIFIC,3-ALL):");
    const FieldResult result = ask_field(screen, row, 52, "N", 1, frequency_digit(run.frequency_select));
    if (result.back) return Answer::Back;
    // The field takes one character, so comparing strings is enough; an empty answer sorts below
    // "1" and is refused as well.
    if (result.value < "1" || result.value > "3") {
      screen.bell();
      continue;
    }
    run.frequency_select = static_cast<FrequencySelect>(result.value[0] - '1');
    if (run.frequency_select == FrequencySelect::All) {
      // Clears the letter question that an earlier answer of 1 or 2 may have left on the row.
      blank_row(screen, row, 61, 14);
      return Answer::Accepted;
    }
    show_prompt(screen, row, 61, "ENTER FREQ:");
    for (;;) {
      const FieldResult typed = ask_field(screen, row, 73, "A", 1, run.frequency);
      // Back from the letter leaves only the inner loop, so the digit is asked again.
      if (typed.back) break;
      const std::string answer = upper_cased(typed.value.substr(0, 1));
      show_prompt(screen, row, 73, answer);
      if (answer >= "A" && answer <= "Z") {
        run.frequency = answer;
        return Answer::Accepted;
      }
      screen.bell();
    }
  }
}

}  // namespace bw
