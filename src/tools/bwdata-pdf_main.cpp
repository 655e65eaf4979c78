// bwdata-pdf: the `pdf` command of bwdata as a program of its own, started by `bwdata pdf`
// with the report, the PDF and the settings. Only this program links the PDF libraries, so
// the other commands of bwdata start without loading them.
#include <string>

#include <CLI/CLI.hpp>

#include "tools/command_line.h"
#include "tools/report_pdf_command.h"

int main(int argc, char** argv) {
  CLI::App app{"bwdata-pdf: render a report file of the statement program as a PDF"};
  std::string report, pdf_file, settings;
  app.add_option("REPORT", report, "the report file")->required();
  app.add_option("OUT", pdf_file, "the PDF to write")->required();
  app.add_option("--settings", settings, "settings with the page size and printer codes (default: none)");
  // Errors are told as `bwdata pdf` tells them.
  return bw::run_command(app, argc, argv, [&] {
    bw::write_report_pdf_command(report, pdf_file, settings);
    return 0;
  });
}
