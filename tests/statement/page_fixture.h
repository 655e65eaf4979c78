// The page module of a run on a printer fixture: statement texts, printer settings and a
// client to head the statement with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "printer_fixture.h"
#include "statement/page_layout.h"
#include "statement/statement_identity.h"

namespace bw::test {

// bwheader.dta values by record number (the others empty), as a run of `mode` loads them.
inline HeaderTexts header_texts(const std::map<int, std::string>& values, RunMode mode = {true, true}) {
  std::vector<std::string> records(header::kRecords);
  for (const auto& [record, text] : values) records[static_cast<std::size_t>(record - 1)] = text;
  return HeaderTexts(records, mode);
}

struct PageFixture : PrinterFixture {
  explicit PageFixture(const std::map<int, std::string>& texts, Destination destination = Destination::File,
                       bool show_on_screen = false, bool form_feed = false, const std::string& keys = "",
                       PrinterSettings printer_settings = {})
      : PrinterFixture(destination, show_on_screen, form_feed, 0, keys), settings(printer_settings),
        page(printer, config, settings, run) {
    config.texts = header_texts(texts);
    const EjectCodes codes = eject_codes(settings);
    config.statement_start_codes = codes.statement_start;
    config.page_break_codes = codes.page_break;
    run.dates.statement_display = "03/15/26";
    run.client.client_no = 1001;
    run.client.name = "SMITH/JOHN";
    run.client.work_desc = "ESTATE PLANNING";
    run.client.opt_frequency = "M";
    run.client.opt_invoice = "S";
    identify();
  }
  // The statement identity again after a change to the client.
  void identify() { run.statement = statement_identity(run.client, config.number_format); }

  StatementConfig config;
  PrinterSettings settings;
  PageLayout page;
};

}  // namespace bw::test
