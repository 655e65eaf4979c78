// A statement printer on a report file and a script console, for tests of what the
// statement modules print.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/error_handler.h"
#include "shared/script_console.h"
#include "statement/statement_printer.h"
#include "support/screen_log.h"
#include "support/temp_dir.h"

namespace bw::test {

struct PrinterFixture {
  // A run to `destination` (the report file, or the printer device, which is a file here
  // too) with the display and form feeds as given; `keys` answers the key waits.
  explicit PrinterFixture(Destination destination = Destination::File, bool show_on_screen = false,
                          bool form_feed = false, int left_margin = 0, const std::string& keys = "")
      : console(parse_key_script(keys), dir.file("screen.log")), screen(console, ScreenSettings{}), errors(screen), output(errors),
        printer(screen, output) {
    run.destination = destination;
    run.show_on_screen = show_on_screen || destination == Destination::Display;
    run.form_feed = form_feed;
    run.left_margin = left_margin;
    run.first_page_length = run.next_page_length = 60;
    output.open(destination, dir.file("report.txt"), dir.file("report.txt"), false);
    printer.start_run(run);
  }

  // The bytes written so far (the channel is flushed first).
  std::string bytes() {
    output.flush();
    std::ifstream in(dir.file("report.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Those bytes as lines without their CR LF ends; a line left open counts as a line.
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    std::istringstream in(bytes());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      result.push_back(line);
    }
    return result;
  }
  // The screens logged at each key wait so far.
  std::vector<std::vector<std::string>> screens() const { return read_screen_log(dir.file("screen.log")); }
  // Screen row `row` without its trailing blanks.
  std::string screen_row(int row) const {
    std::string text = console.row_text(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  TempDir dir;
  ScriptConsole console;
  Screen screen;
  ErrorHandler errors;
  StatementOutput output;
  StatementRun run;
  StatementPrinter printer;
};

}  // namespace bw::test
