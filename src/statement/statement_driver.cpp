// The listing driver: one line per statement of the run.
#include "statement/statement_driver.h"

#include <fmt/format.h>

#include "data/text.h"

namespace bw {

void ListingDriver::print_client(StatementContext& context) {
  StatementRun& run = context.run;
  const std::string line =
      fmt::format("{} {} COPY {}", ClientNumber(run.client.client_no).shown(context.config.number_format),
                  trimmed_right(run.client.name), run.copy_pass + 1);
  context.output.write(line + "\r\n");
  if (run.display_used()) {
    context.screen.line_end();
    context.screen.print(line);
  }
  ++run.statements_started;
  if (run.copy_number < 1 && run.copy_pass < 1) ++run.statements_printed;
}

}  // namespace bw
