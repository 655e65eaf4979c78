// Opening the files of an entry program.
#include "entry/entry_session.h"

#include "data/code_files.h"
#include "data/description_file.h"
#include "data/text.h"

namespace bw {

// Gathers what an entry program works on: the reference files named by the settings, and the
// transaction and description files of the kind passed in. Members initialise in the order the
// header declares them, so settings and names are ready before the files opened from them.
EntrySession::EntrySession(Screen& screen_, MenuCommon& settings_, const EntryFileNames& kind)
    : screen(screen_),
      settings(settings_),
      names(settings_.file_names()),
      clients(ClientFiles::open(settings_.data_path)),
      empl(names.empl, Timekeeper::kLength),
      cat(names.cat, Category::kLength),
      tcode(names.tcode, TransactionCode::kLength),
      tcdesc(names.tcdesc, CodeContinuation::kLength),
      transactions(kind.transactions, kind.transaction_length),
      descriptions(kind.descriptions, DescriptionLine::kLength) {}

std::string EntrySession::formatted_number(double client_no) const {
  return trimmed(ClientNumber(client_no).shown(settings.client_number_format));
}

}  // namespace bw
