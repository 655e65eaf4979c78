// The table of format codes the single statement screen offers.
#include "statement/format_codes.h"

namespace bw {

// Fills one table with the prompts, screen positions, code letters and descriptions of six format
// fields, then answers lookups from it. The link between the two steps is position: a letter's
// place in its field's code string is also the place of its description. The table has to be
// filled first, because a lookup in an empty one finds no letter and returns nothing.
void BWSTFDSC(FormatCodeTable& table) {
  struct Field {
    const char* prompt;
    short prompt_pos, entry_pos;
    const char* codes;
    // One description for each letter of codes, in the same order; with too few,
    // format_description would read past the end.
    std::vector<std::string> desc;
  };
  // Each entry position is the prompt position plus the prompt's length: the first prompt has 37
  // characters, so 1400 leads to 1437. A changed prompt text needs its entry position moved as
  // well. The prompts leave out N, though every code string accepts it.
  const Field fields[kFormatFields] = {
      {"FEE FORMAT CODE (D,E,T,A,B,P,C,X,Z): ", 1400, 1437, "DETABPCXZN",
       {"FEE FORMAT ==> D-detail desc,total amount", "FEE FORMAT ==> E-detail desc,total time & amount",
        "FEE FORMAT ==> T-detail desc,time,total time & amount", "FEE FORMAT ==> A-detail desc,amount,total amount",
        "FEE FORMAT ==> B-desc,time,amount & totals", "FEE FORMAT ==> P-progress billing (desc only)",
        "FEE FORMAT ==> C-contingency (desc & time)", "FEE FORMAT ==> X-summary desc,total amount",
        "FEE FORMAT ==> Z-summary desc,total time & amount", "FEE FORMAT ==> N-none (don't print fees)"}},
      {"FEE SUBTOTAL FORMAT CODE (E,T,C): ", 1440, 1474, "ETCN",
       {"FEE SUBTOTAL FORMAT ==> E-timekeeper", "FEE SUBTOTAL FORMAT ==> T-transaction code",
        "FEE SUBTOTAL FORMAT ==> C-category", "FEE SUBTOTAL FORMAT ==> N-none (don't subtotal)"}},
      {"PARAGRAPH FORMAT (D,T): ", 1500, 1524, "DTN",
       {"PARAGRAPH FORMAT ==> D-date", "PARAGRAPH FORMAT ==> T-total",
        "PARAGRAPH FORMAT ==> N-none (no paragraph format)"}},
      {"FEE RECAP CODE (T,R,B,S,L): ", 1540, 1568, "TRBSLN",
       {"FEE RECAP ==> T-timekeeper", "FEE RECAP ==> R-rate", "FEE RECAP ==> B-both timekeeper and rate",
        "FEE RECAP ==> S-name and hours only", "FEE RECAP ==> L-timekeeper level",
        "FEE RECAP ==> N-none (don't print recap)"}},
      {"EXPENSE FORMAT CODE (S,X,Y): ", 1600, 1629, "SXYN",
       {"EXPENSE FORMAT ==> S-subtotal trans codes", "EXPENSE FORMAT ==> X-summary desc,total amount",
        "EXPENSE FORMAT ==> Y-description & amount", "EXPENSE FORMAT ==> N-none (don't print costs)"}},
      {"ADVANCE FORMAT CODE (S,X,Y): ", 1640, 1669, "SXYN",
       {"ADVANCE FORMAT ==> S-subtotal trans codes", "ADVANCE FORMAT ==> X-summary desc,total amount",
        "ADVANCE FORMAT ==> Y-description & amount", "ADVANCE FORMAT ==> N-none (don't print costs)"}},
  };
  for (int i = 1; i <= kFormatFields; ++i) {
    const Field& field = fields[i - 1];
    table.format_prompt[i] = field.prompt;
    table.format_prompt_pos[i] = field.prompt_pos;
    table.format_entry_pos[i] = field.entry_pos;
    table.format_codes[i] = field.codes;
    table.format_desc[i] = field.desc;
  }
}

std::optional<std::string> format_description(const FormatCodeTable& table, int field, char code) {
  if (field < 1 || field > kFormatFields || code == ' ') return std::nullopt;
  // The index is zero-based: T in field 1 is found at 2 and gives the third description.
  const auto k = table.format_codes[field].find(code);
  if (k == std::string::npos) return std::nullopt;
  return table.format_desc[field][k];
}

}  // namespace bw
