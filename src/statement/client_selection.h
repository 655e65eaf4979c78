// BWSTSRCH: which clients a run prints and in what order, and the frequency question.
#pragma once

#include <string_view>

#include "data/chain.h"
#include "data/client_chains.h"
#include "shared/screen.h"
#include "statement/client_look_ahead.h"
#include "statement/run_questions.h"
#include "statement/statement_files.h"
#include "statement/statement_run.h"
#include "statement/statement_setup.h"

namespace bw {

// The client's timekeeper code for the run: primary or secondary as `code_kind` says.
int selection_code(const Client& client, const StatementRun& run);

// The walk over the clients of one pass. The positions live in the run state
// (`StatementRun::selection`); the walk only adds the guard against a looping chain.
class ClientSelection {
 public:
  ClientSelection(Screen& screen, StatementFiles& files, const StatementConfig& config, StatementRun& run);

  // A new pass for timekeeper code `code`: the current client, the end of the list, the
  // read position in the ordered list and the pending record are cleared. The first pass
  // also empties the ordered list and the code-seen flags.
  void start_pass(int code, bool first_pass);

  // Positions the walk: in number order at the first client whose number is not below
  // `first_number`, in name order at the first whose search name, cut to the length of
  // `first_name`, is not below it; from the head of the chain for a number of 0 or less
  // or a blank name.
  void search();

  // The next admitted client, read into `run.client` and `run.client_record`; 0 at the
  // end of the list or when escape was pressed (the abort flag is then set).
  long long next();

  // The grouping of a batch run, for an admitted client: the first pass marks its code
  // as seen and, when the run is grouped and the code is not the pass's, parks the client
  // in k7ordNN.key for a later pass (true: the client is passed over now).
  bool park_for_later_pass();

  // The walk starts again at the first matter of a group statement, to print it once
  // more: that client comes next, then the clients after it as the walk met them.
  void restart(const SelectionRestart& restart);

  // Whether the first pass met a client of `code`.
  bool code_seen(int code) const;

 private:
  bool later_grouped_pass() const;
  long long next_ordered_record();
  // Steps 3-6 of the filter for the client just read.
  enum class Verdict { Admit, Skip, EndOfList };
  Verdict verdict(const ClientView& client) const;
  // A batch run's walk along the chain is read ahead; the look-ahead keeps clear of what a
  // final run writes.
  bool reads_ahead() const { return config_.run_mode.batch; }
  LookAheadFiles look_ahead_files() const {
    return {files_.clients.master, files_.fees, files_.fee_descriptions, files_.costs, files_.ledger};
  }
  // Reads `record` into `read_`, from what the look-ahead read when it comes from the chain.
  void read_client(long long record, bool from_chain);

  Screen& screen_;
  StatementFiles& files_;
  const StatementConfig& config_;
  StatementRun& run_;
  ChainCursor chain_;  // set up by start_pass
  // The client record just read, judged in place; an admitted one is decoded into
  // `run.client`, whose fields keep their room.
  Record read_;
  ClientLookAhead look_ahead_;
};

// The frequency question of the batch screen at `row`: "1" specific, "2" all but
// specific, "3" all; for 1 and 2 the frequency letter. Back from the digit gives Back.
Answer ask_frequency(Screen& screen, int row, StatementRun& run);

}  // namespace bw
