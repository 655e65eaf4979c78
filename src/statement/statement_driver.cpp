// The driver of the statements as far as they are composed: the heading and the fee section.
#include "statement/statement_driver.h"

#include "data/description_file.h"
#include "data/fee_file.h"
#include "data/record_file.h"
#include "statement/fee_section.h"
#include "statement/page_layout.h"
#include "statement/statement_identity.h"

namespace bw {

void apply_run_overrides(const StatementRun& run, Client& client) {
  if (run.use_b_formats) {
    client.fmt_fee = "B";
    client.fmt_expense = client.fmt_advance = "Y";
  }
  if (run.format_all) client.opt_invoice = "S";
  if (run.ignore_para) client.fmt_paragraph = "N";
}

void FeeStatementDriver::print_client(StatementContext& context) {
  StatementRun& run = context.run;
  apply_run_overrides(run, run.client);
  run.statement = statement_identity(run.client, context.config.number_format);
  PageLayout page(context.printer, context.config, context.settings.printer, run);
  SectionContext section{context.printer, page, context.config, context.settings, run, context.files};

  RecordFile fees = open_existing(context.config.files.fee, FeeTransaction::kLength);
  const RecordFile descriptions = open_existing(context.config.files.fee_desc, DescriptionLine::kLength);
  FeeInputs inputs{fees, descriptions, FeeTexts::of(context.config.texts), {}, {}, false};
  const FeeResults fees_printed = BWSTFEE(section, inputs);
  if (!fees_printed.statement_begun && !context.printer.aborted()) page.start_statement();
}

}  // namespace bw
