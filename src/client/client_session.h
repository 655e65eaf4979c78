// What the client program works with: its settings, its open files and the client on the screens.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "client/account_display.h"
#include "client/account_figures.h"

#include "client/client_screens.h"
#include "data/billto_file.h"
#include "data/client_number.h"
#include "data/client_chains.h"
#include "data/file_names.h"
#include "data/record_file.h"
#include "shared/form.h"
#include "shared/menu_common.h"
#include "shared/screen.h"

namespace bw {

enum class EditMode { Change, Add, Delete };

// The files kept open for the whole run; the client files, the bill-to file and the
// ledger are closed and opened again around every save.
struct ClientProgramFiles {
  ClientFiles clients;
  RecordFile billto;
  RecordFile ledger;
  RecordFile empl;
  RecordFile cat;

  static ClientProgramFiles open(const std::string& data_prefix, const FileNames& names);
  void reopen(const std::string& data_prefix, const FileNames& names);
};

struct ClientSession {
  ClientSession(Screen& screen, MenuCommon& settings);

  Screen& screen;
  MenuCommon& settings;
  FileNames names;
  bool display_only = false;
  ClientNumberFormat number_format;
  int matter_digits = 0;
  bool special_rates_in_use = false;
  std::string default_timekeeper = "000";  // three digits, for opening-balance producers
  ClientProgramFiles files;

  // The client on the screens: its record buffer and number, the bill-to lines and the
  // screen 2 value slots.
  Client record;
  long long record_no = 0;
  EditMode mode = EditMode::Change;
  BillTo billto;
  std::array<std::string, kBalanceFields> balances;
  Client loaded;             // as loaded: the old values changes are measured against
  std::string row3_text;     // what was typed at the number prompt (a number or a name)
  std::string found_number;  // the formatted number shown at row 3, column 36 after a name search
  std::string typed_number;  // the number as typed at the prompt (as shown, for a client found by name)
  long long predecessor = 0; // where the number search left off, for the duplicate check
  // The account figures once worked out for this client, and the display F2 shows next.
  std::optional<AccountFigures> figures;
  AccountView next_view = AccountView::PastDue;

  std::string last_number_text;  // the number prompt's default; kept in k7log.dta record 2
  std::string last_city, last_state;  // of the last client added in this run

  std::array<Form, kClientScreens> forms;

  bool has_ledger() const { return record.ledger_first > 0; }
  bool ar_fetched() const { return figures.has_value(); }
  bool bill_to() const { return record.opt_bill_to != "N"; }
  // The last screen entered: 4 with a bill-to address, else 3.
  int last_screen() const { return bill_to() ? 4 : 3; }
  std::string formatted_number(double client_no) const;
  // An empty record (client number 0, edit mode change) with blank bill-to lines.
  void clear_client();
  // The bill-to lines of `billto_rec`, or blank lines (a damaged link raises IoError); the
  // slots of a client without a ledger set to 0 and "MMDDYY"; the account figures not fetched.
  void load_rest();
};

}  // namespace bw
