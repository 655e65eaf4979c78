// What every statement section works with: the printer, the page module, the run's
// configuration and state, and the channels.
#pragma once

#include "shared/menu_common.h"
#include "statement/page_layout.h"
#include "statement/statement_files.h"
#include "statement/statement_printer.h"
#include "statement/statement_run.h"
#include "statement/statement_setup.h"

namespace bw {

struct SectionContext {
  StatementPrinter& printer;
  PageLayout& page;
  const StatementConfig& config;
  const MenuCommon& settings;
  StatementRun& run;  // the current client is run.client, with the run's overrides applied
  StatementFiles& files;
};

}  // namespace bw
