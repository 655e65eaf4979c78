// The paragraph format of the fee section: the initials and description lines of
// consecutive entries queued in k7paraNN.dta and printed as one word-wrapped paragraph
// with one set of figures.
#pragma once

#include <string>
#include <string_view>

#include "data/money.h"
#include "data/record_file.h"
#include "statement/fee_format.h"
#include "statement/page_layout.h"
#include "statement/statement_printer.h"

namespace bw {

// Where a paragraph longer than 50 characters is cut: after the last of positions 2 to 50
// that holds a blank or one of , : ; . / - ? ! & (at 50 when none does). The result is the
// length of the line cut off.
std::size_t paragraph_cut(std::string_view text);

class FeeParagraph {
 public:
  static constexpr std::size_t kLineLength = 50;

  FeeParagraph(RecordFile& para_file, StatementPrinter& printer, PageLayout& page, const FeeFormat& format)
      : file_(para_file), printer_(printer), page_(page), format_(format) {}

  // Piece k of the queue goes to record k of the paragraph file.
  void queue(std::string_view piece);
  bool pending() const { return pieces_ > 0; }
  // The hours and amount of an entry gathered into the paragraph.
  void add_figures(double hours, Money amount);
  // The date the fee section last printed, or would have printed, as a new date: MMDDYY
  // kept as MM/DD/YY.
  void set_date(std::string_view mmddyy) {
    char text[8];
    date_.assign(text, slashed_date_into(mmddyy, text));
  }
  const std::string& date() const { return date_; }

  // Prints the queued pieces (nothing when none is queued): the date, the lines at column
  // 10, the figures where the format prints them, a line end; then the queue is empty.
  // False when the operator aborted.
  bool print();
  void clear();

 private:
  bool print_line(std::string_view line, bool first);

  RecordFile& file_;
  StatementPrinter& printer_;
  PageLayout& page_;
  const FeeFormat& format_;
  long long pieces_ = 0;
  double hours_ = 0;
  Money amount_;
  std::string date_;
};

}  // namespace bw
