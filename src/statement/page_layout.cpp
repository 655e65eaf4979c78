// BWSTPG: statement start, the heading of a further matter, continuation pages and the pauses.
#include "statement/page_layout.h"

#include <utility>

#include "data/record.h"
#include "data/text.h"

namespace bw {

namespace {
// Prints the top of each statement page and keeps the line, page and statement counts that go with
// it. Callers ask for a start or a next page; both set header_call and go through BWSTPG, which
// picks a first page, a further matter on the current page, or a continuation. Each new page
// passes the eject, operator pause and abort check before a line is printed. The heading parts are
// built in reused member buffers, and a continuation heading is kept and replayed while it still
// fits the statement.
constexpr int kHeadingColumn = 6;
constexpr int kRightEdge = 73;
constexpr int kDateColumn = 66;
constexpr int kStatusRow = 20;
constexpr int kFeeHeadingEnd = 64;

// A leading asterisk suppresses a label; an empty label does not count as switched off.
bool switched_off(const std::string& label) { return label.starts_with('*'); }
}  // namespace

PageLayout::PageLayout(StatementPrinter& printer, const StatementConfig& config, const PrinterSettings& settings,
                       StatementRun& run)
    : printer_(printer), config_(config), settings_(settings), run_(run) {}

// The result refers to a buffer that the next call overwrites, so print it before calling again. A
// switched-off label removes the number and the frequency letter as well.
const std::string& PageLayout::client_number_part() {
  const std::string& label = config_.texts.text(header::kClientNumberLabel);
  number_part_.clear();
  if (switched_off(label)) return number_part_;
  number_part_.append(label).append(1, ' ');
  append_fit_right(number_part_, run_.statement.client_no_text, config_.number_format.width);
  return number_part_.append(run_.client.opt_frequency);
}

const std::string& PageLayout::statement_number_part() {
  const std::string& label = config_.texts.text(header::kStatementNumberLabel);
  statement_part_.clear();
  if (run_.statement.summary_statement || switched_off(label)) return statement_part_;
  return append_number(statement_part_.append(label), run_.statement_no);
}

const std::string& PageLayout::page_part(const std::string& page_label, int page_number) {
  // The label and its blank stay from the page before.
  const std::size_t prefix = page_label.size() + 1;
  // With label "PAGE", "PAGE 9" is cut to "PAGE " and 10 is appended. The test for the blank
  // rejects a buffer left by a longer label with the same beginning.
  if (page_part_.size() > prefix && page_part_.starts_with(page_label) && page_part_[prefix - 1] == ' ')
    page_part_.resize(prefix);
  else
    page_part_.assign(page_label).append(1, ' ');
  return append_number(page_part_, page_number);
}

void PageLayout::BWSTPG() {
  // Set before the branch because each kind of heading may print it, and because the kept
  // continuation heading is compared with it.
  run_.statement_no = next_statement_number(run_.client);
  if (run_.header_call == 2) {
    continuation_page();
  } else if (run_.header_call == 3) {
    // Back to 1, so that the request for an unchecked first page holds for one page only.
    run_.header_call = 1;
    first_page(false);
  } else {
    first_page(true);
  }
}

bool PageLayout::start_statement() {
  // A 3 set by the caller is kept; a 2 left by the last continuation page is replaced.
  if (run_.header_call != 3) run_.header_call = 1;
  BWSTPG();
  return !printer_.aborted();
}

bool PageLayout::next_page() {
  run_.header_call = 2;
  BWSTPG();
  return !printer_.aborted();
}

void PageLayout::blank_lines(int count) {
  for (int i = 0; i < count; ++i) printer_.end_line();
}

void PageLayout::right_line(const std::string& text) {
  printer_.print_right(kRightEdge, text);
  printer_.end_line();
}

bool PageLayout::operator_pause(bool continuation) {
  Screen& screen = printer_.screen();
  const bool on_screen = printer_.shown() && !printer_.to_printer();
  // Continuous paper never waits for a key; the screen output only gets its line ended.
  if (run_.page_feed == PageFeed::Continuous) {
    if (on_screen) screen.line_end();
    return true;
  }
  if (on_screen) {
    if (continuation) {
      // Ends a partly written line first, so the prompt does not run on behind statement text.
      if (screen.column() > 1) screen.line_end();
      screen.print(" ");
    }
    screen.print("DEPRESS ANY KEY TO CONTINUE");
  } else {
    screen.show(kStatusRow, 1, "INSERT A NEW PAGE IN THE PRINTER" + std::string(40, ' '));
  }
  printer_.pause_for_key();
  // 35 blanks cover the 32 characters of the insert message.
  if (printer_.to_printer()) screen.show(kStatusRow, 1, std::string(35, ' '));
  return !printer_.aborted();
}

bool PageLayout::prepare_page(std::string_view eject_codes, bool continuation) {
  // Ejecting comes before the pause, so the finished sheet is out when the operator is asked for a
  // new one.
  if (!eject_codes.empty() && printer_.paper()) {
    printer_.send_codes(eject_codes);
    if (printer_.shown()) printer_.screen().line_end();
  }
  if (!operator_pause(continuation)) return false;
  printer_.poll_abort();
  if (printer_.aborted()) return false;
  if (printer_.to_printer()) printer_.screen().show(kStatusRow, 30, kReadyMessage);
  // The mode codes go out for every page, and only after the abort check, so an aborted page sends
  // none.
  if (printer_.paper()) {
    if (run_.correspondence_mode) printer_.send_codes(settings_.correspondence_codes);
    else if (!settings_.normal_codes.empty()) printer_.send_codes(settings_.normal_codes);
  }
  return true;
}

void PageLayout::first_page(bool combined_check) {
  continuation_heading_.kept = false;  // a new statement or matter has a heading of its own
  // The form feed is wanted when start codes are configured or an earlier statement has been
  // started.
  const bool eject = !settings_.configured_start_codes.empty() || run_.statements_started > 0;
  if (combined_check) {
    run_.searching_shown = false;
    if (eject && printer_.to_printer()) printer_.screen().show(kStatusRow, 30, kReadyMessage);
    // A further matter of a combined statement goes on below the last one instead of opening a
    // page.
    if (run_.combined_matter_count > 0) {
      combined_matter_heading();
      return;
    }
  }
  // The first statement of a run without configured codes starts without a form feed.
  if (!prepare_page(eject ? std::string_view(config_.statement_start_codes) : std::string_view(), false)) return;
  if (printer_.paper()) blank_lines(settings_.top_lines_first);
  if (printer_.destination() != Destination::Display && config_.texts.firm_heading()) {
    for (int n = header::kFirstHeadingLine; n <= header::kLastHeadingLine; ++n) {
      const std::string& line = config_.texts.text(n);
      // A lone asterisk takes no line at all, while an empty text still uses one.
      if (line == "*") continue;
      // Centred on column 37; an odd length rounds the half column up.
      printer_.print_text(37 - static_cast<int>(line.size()) / 2, line);
      printer_.end_line();
    }
  }
  printer_.set_lines_on_page(0);  // the top lines and the firm heading are not counted
  build_address_block();
  printer_.set_page_number(1);
  printer_.set_page_length(run_.first_page_length);

  const std::string& page_label = config_.texts.text(header::kPageLabel);
  if (!page_label.empty()) printer_.print_right(kRightEdge, page_part(page_label, 1));
  printer_.end_line();
  printer_.print_text(kHeadingColumn, address_[0]);
  printer_.print_text(kDateColumn, run_.dates.statement_display);
  printer_.end_line();
  printer_.print_text(kHeadingColumn, address_[1]);
  printer_.print_right(kRightEdge, client_number_part());
  printer_.end_line();
  printer_.print_text(kHeadingColumn, address_[2]);
  printer_.print_right(kRightEdge, statement_number_part());
  printer_.end_line();
  // The first three slots were printed above because they share their lines with the date, client
  // number and statement number.
  for (std::size_t slot = 3; slot < address_.size(); ++slot) {
    printer_.print_text(kHeadingColumn, address_[slot]);
    printer_.end_line();
  }
  printer_.end_line();
  // A summary statement's first page ends with the address block and is not counted.
  if (run_.statement.summary_statement) return;
  matter_lines();
  count_statement();
}

void PageLayout::combined_matter_heading() {
  blank_lines(config_.texts.matter_gap_lines());
  // With a gap of 3 and a page length of 60, a matter still starts here after 50 lines, but after
  // 51 the sum is 61 and it moves to a new page.
  if (settings_.gap_lines_first + printer_.lines_on_page() + 7 > printer_.page_length()) {
    // The continuation heading carries the matter lines.
    continuation_page();
    run_.progress.fee_heading_done = true;
    if (printer_.aborted()) return;
  } else {
    right_line(client_number_part());
    if (const std::string& number = statement_number_part(); !number.empty()) right_line(number);
    matter_lines();
  }
  count_statement();
}

void PageLayout::count_statement() {
  // Duplicates and further copies are not counted here, whereas statements_started below rises for
  // them too, since first_page uses it to decide on the form feed.
  if (run_.copy_number < 1 && run_.copy_pass < 1) ++run_.statements_printed;
  const std::string& label = config_.texts.text(header::kPreviousBalanceLabel);
  const Money balance = run_.statement.previous_balance;
  if (!config_.texts.switch_on(header::kPreviousBalanceInBody) && run_.client.opt_invoice != "I" &&
      balance != Money()) {
    printer_.print_text(10, label);
    printer_.print_amount(60, 14.2, balance, {.dollar_sign = true, .commas = true});
    // The first line end closes the balance line; the second leaves a blank one.
    blank_lines(2);
  }
  ++run_.statements_started;
}

void PageLayout::build_address_block() {
  const Client& client = run_.client;
  address_ = {};
  std::size_t next = 0;
  address_[next++] = run_.statement.name_line;
  // Blank lines are skipped and the rest move up: with addr2 blank, addr1, addr3 and the city take
  // slots 1 to 3, slot 4 stays empty and the contact lands in 5. as_const gives all four pointers
  // one type, which the braced list needs.
  for (const std::string* line : {&client.addr1, &client.addr2, &client.addr3, &std::as_const(run_.statement.city_line)})
    if (const std::string_view text = without_trailing_blanks(*line); !text.empty()) address_[next++] = text;
  ++next;  // one slot left empty before the contact
  if (const std::string_view contact = without_trailing_blanks(client.contact);
      !contact.empty() && !contact.starts_with('*')) {
    contact_line_.assign(config_.texts.text(header::kContactLabel)).append(contact);
    address_[next] = contact_line_;
  }
}

void PageLayout::misc_line(const std::string& text) {
  if (!text.starts_with('*')) {
    printer_.print_text(kHeadingColumn, without_trailing_blanks(text));
    printer_.end_line();
  } else if (config_.texts.switch_on(header::kKeepBlankLines)) {
    printer_.end_line();
  }
}

void PageLayout::matter_lines() {
  const Client& client = run_.client;
  printer_.print_text(kHeadingColumn, without_trailing_blanks(client.work_desc));
  printer_.end_line();
  // Tells whether the line shared by misc1 and the draft or duplicate label holds anything and
  // must be ended.
  bool printed = false;
  if (!client.misc1.starts_with('*')) {
    printer_.print_text(kHeadingColumn, without_trailing_blanks(client.misc1));
    printed = true;
  }
  // From the second matter of a combined statement on, the draft and duplicate labels are not
  // repeated.
  if (run_.combined_matter_count < 1) {
    const std::string& duplicate = config_.texts.text(header::kDuplicateLabel);
    if (config_.run_mode.draft) {
      printer_.print_right(kRightEdge, config_.texts.text(header::kDraftLabel));
      printed = true;
    } else if (!switched_off(duplicate) && run_.copy_number == 1 && client.opt_bill_to == "D") {
      printer_.print_right(kRightEdge, duplicate);
      printed = true;
    }
  }
  if (printed || config_.texts.switch_on(header::kKeepBlankLines)) printer_.end_line();
  misc_line(client.misc2);
  misc_line(client.misc3);
  blank_lines(printer_.paper() ? settings_.gap_lines_first : 1);
}

void PageLayout::continuation_page() {
  if (!prepare_page(printer_.paper() ? std::string_view(config_.page_break_codes) : std::string_view(), true))
    return;
  if (printer_.paper()) blank_lines(settings_.top_lines_next);
  printer_.set_page_number(printer_.page_number() + 1);
  const std::string& page_label = config_.texts.text(header::kPageLabel);
  const std::string& continued = config_.texts.text(header::kContinuationLabel);
  // The continuation label is only a substitute for an empty page label; both never appear
  // together.
  if (!page_label.empty()) printer_.print_right(kRightEdge, page_part(page_label, printer_.page_number()));
  else if (!switched_off(continued)) printer_.print_right(kRightEdge, continued);
  printer_.end_line();
  // Counting restarts at 1 for the line just ended; the blank top lines are left out.
  printer_.set_lines_on_page(1);
  if (run_.statement.summary_statement) {
    // The matter lines come out empty and the number carries no frequency letter.
    Client& client = run_.client;
    // This changes the run's client in place, so whoever prints a summary must restore it, as
    // FirstMatter does in finish_summary.
    client.work_desc = client.opt_frequency = " ";
    client.misc1 = client.misc2 = client.misc3 = "*";
  }
  KeptHeading& kept = continuation_heading_;
  // A replay is valid only for the same statement number and print offset; first_page also drops
  // the kept lines, because a new matter changes the texts.
  if (kept.kept && kept.statement_no == run_.statement_no && kept.print_offset == printer_.print_offset()) {
    printer_.print_again(kept.lines);
  } else {
    const StatementPrinter::LinesMark mark = printer_.mark_lines();
    continuation_heading();
    // When the lines could not be taken, kept stays false and the next page builds the heading
    // again.
    kept.kept = printer_.take_lines_since(mark, kept.lines);
    kept.statement_no = run_.statement_no;
    kept.print_offset = printer_.print_offset();
  }
  printer_.set_page_length(run_.next_page_length);

  const SectionProgress& progress = run_.progress;
  // The fee column heading is repeated only when the page breaks inside an open fee section whose
  // index has not passed its count.
  if (!run_.statement.summary_statement && progress.index <= progress.count &&
      run_.bill_selection != BillSelection::PreviousBalanceOnly && progress.section == SectionProgress::Fees &&
      progress.fee_section_open) {
    printer_.print_right(kFeeHeadingEnd, config_.texts.text(header::kFeeHeading));
    printer_.end_line();
  }
}

// Holds nothing that changes from page to page; the page number is printed before it, which is
// what allows the replay.
void PageLayout::continuation_heading() {
  printer_.print_text(kHeadingColumn, run_.statement.name_line);
  printer_.print_text(kDateColumn, run_.dates.statement_display);
  printer_.end_line();
  const Client& client = run_.client;
  right_line(client_number_part());
  if (const std::string& number = statement_number_part(); !number.empty()) right_line(number);
  printer_.print_text(kHeadingColumn, without_trailing_blanks(client.work_desc));
  printer_.end_line();
  misc_line(client.misc1);
  misc_line(client.misc2);
  misc_line(client.misc3);
  printer_.end_line();
  blank_lines(printer_.paper() ? settings_.gap_lines_next : 1);
}

}  // namespace bw
