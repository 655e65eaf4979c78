// Queueing fee paragraph pieces and printing them word-wrapped.
#include "statement/fee_paragraph.h"

#include "data/layout.h"
#include "data/text.h"
#include "data/work_files.h"

namespace bw {

std::size_t paragraph_cut(std::string_view text) {
  constexpr std::string_view kBreaks = " ,:;./-?!&";
  const std::size_t limit = std::min(text.size(), FeeParagraph::kLineLength);
  for (std::size_t end = limit; end >= 2; --end)
    if (kBreaks.find(text[end - 1]) != std::string_view::npos) return end;
  return limit;
}

void FeeParagraph::queue(std::string_view piece) {
  ParagraphLine line;
  line.text = std::string(piece);
  file_.write(++pieces_, encode(line));
}

void FeeParagraph::add_figures(double hours, Money amount) {
  hours_ += hours;
  amount_ += amount;
}

void FeeParagraph::clear() {
  pieces_ = 0;
  hours_ = 0;
  amount_ = Money();
}

bool FeeParagraph::print_line(std::string_view line, bool first) {
  if (!first) printer_.end_line();
  printer_.poll_abort();
  if (printer_.aborted() || !page_.room_for(0)) return false;
  printer_.print_text(10, line);
  return true;
}

bool FeeParagraph::print() {
  if (pieces_ == 0) return true;
  if (!page_.room_for(0)) return false;
  if (!format_.summary() && format_.fee_dates == 'Y') printer_.print_text(0, date_);
  // The pieces are joined with one blank each, and a line is cut off whenever the text is
  // longer than a line; cutting only looks at the first 50 characters, so the lines come
  // out as they would from the whole paragraph.
  std::string text;
  bool first = true;
  for (long long k = 1; k <= pieces_; ++k) {
    text += trimmed_right(decode<ParagraphLine>(file_.read(k)).text) + " ";
    while (text.size() > kLineLength) {
      const std::size_t cut = paragraph_cut(text);
      if (!print_line(std::string_view(text).substr(0, cut), first)) return false;
      first = false;
      text.erase(0, cut);
      if (text.starts_with(' ')) text.erase(0, 1);
    }
  }
  // A rest left empty by a cut just before the final blank makes no line of its own.
  if ((first || !is_blank(text)) && !print_line(text, first)) return false;
  if (format_.subtotal != 'N' || format_.paragraph != 'T') {
    if (hours_ > 0 && format_.line_hours) print_hours(printer_, hours_);
    if (amount_ > Money() && format_.line_amount) printer_.print_amount(65, 9.2, amount_);
  }
  printer_.end_line();
  clear();
  return true;
}

}  // namespace bw
