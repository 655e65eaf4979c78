// The aging summary and the past-due messages at the end of a statement.
#include "statement/aging_summary.h"

#include <array>
#include <string>
#include <string_view>

#include "data/text.h"
#include "statement/header_texts.h"
#include "statement/section_lines.h"

namespace bw {

AgingPeriods aging_periods(const ClientAging& aging, const std::array<double, 4>& statement_credits) {
  std::array<std::array<double, 4>, 7> cells{};
  for (std::size_t b = 1; b <= 6; ++b) cells[b] = aging.aging_grid[b - 1];
  for (std::size_t c = 0; c < 4; ++c) {
    cells[1][c] += statement_credits[c];
    for (std::size_t b = 6; b >= 2; --b) {
      if (cells[b][c] >= 0) continue;
      cells[b - 1][c] += cells[b][c];
      cells[b][c] = 0;
    }
  }
  AgingPeriods periods{};
  for (std::size_t b = 1; b <= 6; ++b) periods[b] = cells[b][0] + cells[b][1] + cells[b][2] + cells[b][3];
  return periods;
}

int oldest_owing_period(const AgingPeriods& periods) {
  for (int b = 6; b >= 1; --b)
    if (periods[static_cast<std::size_t>(b)] > 0) return b;
  return 0;
}

namespace {
constexpr int kColumnWidth = 12;
constexpr int kFirstColumn = 2;

struct AgingColumn {
  std::string heading;
  int period = 0;
};
// The columns of a summary: one per limit in use and one for everything older.
struct AgingColumns {
  std::array<AgingColumn, 6> column;
  std::size_t count = 0;
};

// One column per aging limit in use, "previous limit + 1 - limit" (from 0), and one for
// everything older; a limit's period is its place among the five limits.
void aging_columns(const std::array<int, 6>& limits, AgingColumns& columns) {
  int from = 0, last_period = 0;
  for (int k = 1; k <= 5; ++k) {
    const int limit = limits[static_cast<std::size_t>(k)];
    if (limit == 0) continue;
    AgingColumn& column = columns.column[columns.count++];
    append_number(column.heading, from);
    column.heading += '-';
    append_number(column.heading, limit);
    column.period = k;
    from = limit + 1;
    last_period = k;
  }
  AgingColumn& older = columns.column[columns.count++];
  append_number(older.heading, from);
  older.heading += '+';
  older.period = last_period + 1;
}

// The columns of the limits last asked for: every statement of a run has the same.
const AgingColumns& columns_for(const std::array<int, 6>& limits) {
  struct Kept {
    bool made = false;
    std::array<int, 6> limits{};
    AgingColumns columns;
  };
  thread_local Kept kept;
  if (!kept.made || kept.limits != limits) {
    kept.columns = {};
    aging_columns(limits, kept.columns);
    kept.limits = limits;
    kept.made = true;
  }
  return kept.columns;
}
}  // namespace

bool print_aging_summary(SectionContext& context, const AgingPeriods& periods, char past_due_option) {
  StatementPrinter& printer = context.printer;
  const HeaderTexts& texts = context.config.texts;
  const int oldest = oldest_owing_period(periods);
  if (past_due_option == 'S') {
    if (oldest < 2) return true;
    if (!context.page.room_for(2) || !abort_poll(printer)) return false;
    printer.end_line();
    printer.print_text(kDescriptionColumn, texts.text(header::kFirstPastDueMessage + oldest - 2));
    printer.end_line();
    return true;
  }
  if (oldest == 0) return true;
  if (!context.page.room_for(4)) return false;
  const AgingColumns& columns = columns_for(context.settings.aging_limits);
  const std::string& title = texts.text(header::kAgingTitle);
  const int span = kColumnWidth * static_cast<int>(columns.count);
  printer.print_text(kFirstColumn + (span - static_cast<int>(title.size())) / 2, title);
  printer.end_line();
  auto column_end = [](std::size_t i) { return kFirstColumn + kColumnWidth * static_cast<int>(i + 1) - 1; };
  for (std::size_t i = 0; i < columns.count; ++i) printer.print_right(column_end(i), columns.column[i].heading);
  printer.end_line();
  static constexpr std::string_view kDashes = "------------------------";  // longer than two ints and "-"
  for (std::size_t i = 0; i < columns.count; ++i)
    printer.print_right(column_end(i), kDashes.substr(0, columns.column[i].heading.size()));
  printer.end_line();
  for (std::size_t i = 0; i < columns.count; ++i)
    printer.print_amount(kFirstColumn + kColumnWidth * static_cast<int>(i), 12.2,
                         periods[static_cast<std::size_t>(columns.column[i].period)]);
  printer.end_line();
  return true;
}

}  // namespace bw
