// Demo fee work beyond the ordinary time entries, and the fee layouts of the demo clients,
// so that a draft run shows every fee format, subtotal, paragraph and recap.
#include <cmath>
#include <string>

#include "data/money.h"
#include "tools/demo_parts.h"

namespace bw::demo {

namespace {
struct FeeLayout {
  const char *fee, *subtotal, *paragraph, *recap;
};
// Fee format, subtotals, paragraphs and recap, matter by matter in turn.
constexpr FeeLayout kLayouts[] = {
    {"B", "N", "N", "N"}, {"D", "N", "N", "N"}, {"E", "N", "N", "T"}, {"T", "N", "N", "R"},
    {"A", "T", "N", "N"}, {"B", "E", "N", "B"}, {"B", "N", "D", "S"}, {"D", "C", "T", "N"},
    {"Z", "N", "N", "N"}, {"C", "N", "N", "N"}, {"X", "N", "N", "L"}, {"B", "C", "N", "T"},
};
constexpr int kCourtesyDiscount = 43;
}  // namespace

void vary_fee_layout(int index, Client& client) {
  const FeeLayout& layout = kLayouts[static_cast<std::size_t>(index) % std::size(kLayouts)];
  client.fmt_fee = layout.fee;
  client.fmt_fee_subtotal = layout.subtotal;
  client.fmt_paragraph = layout.paragraph;
  client.fmt_fee_recap = layout.recap;
}

void add_fee_variety(int index, std::vector<FeeTransaction>& fees, const DescribeFee& describe) {
  if (fees.empty()) return;
  const FeeTransaction first = fees.front();
  // A long description of its own that the paragraph formats wrap.
  if (index % 4 == 2) {
    FeeTransaction draft = first;
    draft.tcode = "004";
    draft.category = "003";  // another category than the client's, for the subtotals by category
    draft.units = 150;
    draft.amount = round_half_up(draft.units * draft.rate / 100);
    draft.desc_first = describe({"DRAFTING OF SETTLEMENT AGREEMENT AND RELEASE, WITH",
                                 "REVISIONS REQUESTED BY OPPOSING COUNSEL; TELEPHONE",
                                 "CONFERENCE WITH CLIENT TO REVIEW THE FINAL TERMS."});
    fees.push_back(draft);
  }
  // A courtesy discount: a credit printed after the charges.
  if (index % 3 == 1) {
    FeeTransaction credit = first;
    credit.tcode = "0" + std::to_string(kCourtesyDiscount);
    credit.units = 0;
    credit.amount = -round_half_up(std::fabs(first.amount) / 10);
    fees.push_back(credit);
  }
  // A note ahead of the work, which the summary formats X and Z print alone.
  if (index % 12 == 8 || index % 12 == 10) {
    FeeTransaction note = first;
    note.tcode = "000";
    note.entry_kind = "4";
    note.units = note.amount = 0;
    note.desc_first = describe({"FOR PROFESSIONAL SERVICES RENDERED THROUGH THE", "STATEMENT DATE, AS FOLLOWS:"});
    fees.insert(fees.begin(), note);
  }
}

}  // namespace bw::demo
