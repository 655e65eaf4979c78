// The checks of the client screens' fields: names, dates, code lists, percentages, level
// mode and the statement options with their cross-field rules.
#pragma once

#include <functional>
#include <string>

#include "client/client_session.h"
#include "shared/form.h"

namespace bw {

// The two numbered lists a client field picks from.
enum class CodeList { Timekeepers, Categories };

class ClientChecks {
 public:
  explicit ClientChecks(ClientSession& session) : session_(session) {}

  // Screen 1.
  Verdict name(std::string& value);         // "DELETE..." leaves the form (the deletion dialogue)
  Verdict search_name(std::string& value);  // upper-cased
  Verdict date_opened(std::string& value);  // a warning when a new client's year is not this year's
  Verdict percentage(int field, std::string& value);  // fields 21-23: 0-100, together not above 100
  Verdict code_number(CodeList list, const FormField& field, std::string& value);
  // The code fields' own entry: F3/Page Up and F4/Page Down step through the numbers in use.
  FieldEntry code_entry(CodeList list, const FormField& field);
  // The timekeeper's initials or the category's name 4 columns after the entry (blanks
  // when the number is not one in use).
  void show_code_name(CodeList list, const FormField& field, const std::string& value);

  // Screen 2, field 1: R, C or N; a change resets the nine levels.
  Verdict level_mode(std::string& value);

  // Screen 3: the statement options, field 1-23.
  Verdict option(const FormField& field, std::string& value);
  // The rate of a sales tax code two columns after fields 8, 10 and 12.
  void show_tax_rate(const FormField& field, const std::string& code);

  // Paints screen 3 again after the help screen.
  std::function<void()> repaint_options;

 private:
  bool in_use(CodeList list, long long number);
  std::string code_name(CodeList list, long long number);
  int highest(CodeList list) const;

  ClientSession& session_;
  // The last valid lookup, so that checking the same number again reads no file.
  CodeList cached_list_ = CodeList::Timekeepers;
  long long cached_number_ = 0;
  std::string cached_name_;
};

// "*** FORMAT CODE VALUES ***": the meanings of the fee, cost, subtotal, paragraph and recap
// codes, until a key is pressed.
void show_format_code_help(Screen& screen, const MenuCommon& settings, bool display_only);

}  // namespace bw
