// BWSTFDSC: prompts, screen positions, valid codes and descriptions of the six format fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bw {

inline constexpr int kFormatFields = 6;

// Index 1 to 6: fee format, fee subtotal format, paragraph format, fee recap, expense
// format, advance format (element 0 is unused).
struct FormatCodeTable {
  std::array<std::string, kFormatFields + 1> format_prompt;
  std::array<short, kFormatFields + 1> format_prompt_pos{};  // row x 100 + column - 1
  std::array<short, kFormatFields + 1> format_entry_pos{};
  std::array<std::string, kFormatFields + 1> format_codes;  // the k-th character is code number k
  // format_desc[i][k - 1]: the description of code number k of field i.
  std::array<std::vector<std::string>, kFormatFields + 1> format_desc;
};

void BWSTFDSC(FormatCodeTable& table);

// The description of code `code` in field `field`, nothing for a code outside the field's list.
std::optional<std::string> format_description(const FormatCodeTable& table, int field, char code);

}  // namespace bw
