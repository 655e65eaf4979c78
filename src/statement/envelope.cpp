// The envelope of a final statement.
#include "statement/envelope.h"

#include "data/text.h"

namespace bw {

namespace {
constexpr int kStatusRow = 20;
}  // namespace

bool print_envelope(SectionContext& context, bool statement_begun) {
  const PrinterSettings& settings = context.settings.printer;
  // True here means there is no envelope to print and the caller may go on; false is kept for an
  // abort at the pause.
  if (context.config.run_mode.draft || !statement_begun || settings.envelope_codes.empty()) return true;
  StatementPrinter& printer = context.printer;
  Screen& screen = printer.screen();
  printer.send_codes(settings.envelope_codes);
  const bool on_screen = printer.shown() && !printer.to_printer();
  if (context.run.page_feed == PageFeed::Single) {
    if (on_screen) screen.print("DEPRESS ANY KEY TO CONTINUE");
    else screen.show(kStatusRow, 1, "INSERT A NEW ENVELOPE IN THE PRINTER");
    // The envelope codes have already gone out by now, so an abort leaves them sent with no
    // address after them.
    printer.pause_for_key();
    if (printer.aborted()) return false;
  } else if (on_screen) {
    screen.line_end();
  }
  if (printer.to_printer()) screen.show(kStatusRow, 30, kReadyMessage);
  if (printer.paper())
    for (int i = 0; i < settings.envelope_top_lines; ++i) printer.end_line();

  // The address stands at the envelope margin of the sheet, whatever the statement's margin.
  const int column = settings.envelope_margin + 1 - printer.left_margin();
  const Client& client = context.run.client;
  const StatementIdentity& statement = context.run.statement;
  // The column is counted from the statement's left margin: an envelope margin of 40 and a left
  // margin of 10 give column 31.
  auto line = [&](const std::string& text) {
    printer.print_text(column, trimmed_right(text));
    printer.end_line();
  };
  line(statement.name_line);
  // Blank address lines are skipped, so the address closes up without gaps.
  for (const std::string* address : {&client.addr1, &client.addr2, &client.addr3})
    if (!is_blank(*address)) line(*address);
  if (!is_blank(statement.city_line)) line(statement.city_line);
  printer.end_line();
  // A contact that starts with "*" is kept off the envelope. The blank line above is printed
  // either way.
  if (!is_blank(client.contact) && !client.contact.starts_with('*')) line(client.contact);
  printer.set_lines_on_page(0);
  return true;
}

}  // namespace bw
