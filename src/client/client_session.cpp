// The client program's open files and the client on its screens.
#include "client/client_session.h"

#include "data/code_files.h"
#include "data/ledger_file.h"

namespace bw {

// Opens the client program's files and resets what the session holds about its client.
// clear_client empties the session altogether, while load_rest expects the client record to be in
// place already and fills in what depends on it: bill-to lines, value slots and account figures.
ClientProgramFiles ClientProgramFiles::open(const std::string& data_prefix, const FileNames& names) {
  return {ClientFiles::open(data_prefix),
          RecordFile(names.billto, BillTo::kLength), RecordFile(names.ledger, kLedgerEntryLength),
          RecordFile(names.empl, Timekeeper::kLength), RecordFile(names.cat, Category::kLength)};
}

void ClientProgramFiles::reopen(const std::string& data_prefix, const FileNames& names) {
  // All files are opened before one is replaced, so a failure here leaves the session's files as
  // they were. The timekeeper and category files keep their first opening.
  ClientProgramFiles fresh = open(data_prefix, names);
  clients = std::move(fresh.clients);
  billto = std::move(fresh.billto);
  ledger = std::move(fresh.ledger);
}

// The files are opened with the member names, which therefore has to stay declared before files in
// the class.
ClientSession::ClientSession(Screen& screen_, MenuCommon& settings_)
    : screen(screen_), settings(settings_), names(settings_.file_names()), number_format(settings_.client_number_format),
      matter_digits(settings_.client_number_format.matter), files(ClientProgramFiles::open(settings_.data_path, names)) {}

std::string ClientSession::formatted_number(double client_no) const {
  return ClientNumber(client_no).shown(number_format);
}

void ClientSession::clear_client() {
  record = new_client_record(0, settings.default_options, settings.today);
  record_no = 0;
  mode = EditMode::Change;
  billto = decode<BillTo>(Record(BillTo::kLength));
  billto.client_no = 0;
  for (auto& slot : balances) slot = "0";
  figures.reset();
  next_view = AccountView::PastDue;
  row3_text.clear();
  found_number.clear();
  typed_number.clear();
}

void ClientSession::load_rest() {
  billto = decode<BillTo>(Record(BillTo::kLength));
  billto.client_no = record.client_no;
  if (const long long at = billto_record(files.billto, record)) billto = read_billto(files.billto, at);
  figures.reset();
  next_view = AccountView::PastDue;
  for (auto& slot : balances) slot = "0";
  // The date slots get a placeholder that opening_balances.cpp reads as no date entered.
  if (!has_ledger()) {
    // Fields 22 and 24 are the two dates.
    balances[22 - kFirstBalanceField] = "MMDDYY";
    balances[24 - kFirstBalanceField] = "MMDDYY";
  }
}

}  // namespace bw
