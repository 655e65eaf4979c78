// What the fee and cost entry programs work with: settings, open files and the chosen client.
#pragma once

#include <string>

#include "data/client_chains.h"
#include "data/file_names.h"
#include "data/record_file.h"
#include "shared/menu_common.h"
#include "shared/screen.h"

namespace bw {

// The files of one kind of entry: the transactions and their description lines.
struct EntryFileNames {
  std::string transactions, descriptions;
  int transaction_length = 0;
};

struct EntrySession {
  EntrySession(Screen& screen, MenuCommon& settings, const EntryFileNames& kind);

  Screen& screen;
  MenuCommon& settings;
  FileNames names;
  ClientFiles clients;
  RecordFile empl, cat, tcode, tcdesc;
  RecordFile transactions, descriptions;

  // The client entries are made for.
  long long client_record = 0;
  Client client;

  std::string formatted_number(double client_no) const;
  // The chosen client read again from the file (its chains as they stand now).
  void reload_client() { client = read_client(clients.master, client_record); }
};

}  // namespace bw
