// The four client screens as tables, and the furniture around them: title, row 3, headings, hint line.
#pragma once

#include <span>
#include <string>

#include "shared/menu_common.h"
#include "shared/screen.h"

namespace bw {

// One field of a client screen as the table gives it. Prompts are without their ":";
// "{tk}" stands for the timekeeper word and "{client6}" for the first six characters of
// the client word.
struct ClientFieldRow {
  int prompt_pos;     // row x 100 + column - 1; 0: no prompt
  const char* prompt;
  int entry_pos;      // 0: two columns after the prompt and its ":"
  const char* type;
  double size;
  const char* bound;  // the client field (screens 1-3) or bill-to field (screen 4); "": a value slot
  int element;
};

struct ClientScreenTable {
  int number;
  int message_pos;
  std::span<const ClientFieldRow> rows;
};

inline constexpr int kClientScreens = 4;
// Screen 2 fields 13-25 are value slots: the opening balances of a client without a
// ledger, or the account figures of one with a ledger.
inline constexpr int kFirstBalanceField = 13;
inline constexpr int kBalanceFields = 13;

// Screens 1 to 4, in field order.
std::span<const ClientScreenTable> client_screen_tables();

// The prompt with the words of the settings put in.
std::string client_prompt(const ClientFieldRow& row, const MenuCommon& settings);

// "< ADD/CHANGE/DELETE CLIENT INFORMATION >", or "< DISPLAY CLIENT INFORMATION >" for display only.
std::string client_title(const MenuCommon& settings, bool display_only);

// The cleared screen with the title frame ("< ADD/CHANGE/DELETE CLIENT INFORMATION >" or
// "< DISPLAY ... >") and " SCREEN n" at row 1, column 68.
void draw_client_frame(Screen& screen, const MenuCommon& settings, bool display_only, int screen_number);

// Row 3 of screens 2-4: the client word, the formatted number from column 13 and from
// column 26 "NAME: " and the first 46 characters of the name.
void show_client_row3(Screen& screen, const MenuCommon& settings, const std::string& number, const std::string& name);

// The heading of the four amount-due columns at row 11 of screen 2.
void show_balance_headings(Screen& screen);

// "*** BILLING STATEMENT OPTIONS ***" at row 5, column 24 of screen 3.
void show_options_heading(Screen& screen);

}  // namespace bw
