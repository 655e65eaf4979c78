// The files a statement run keeps open, on the channels every statement module shares.
#pragma once

#include <string>

#include "aging/work_entries.h"
#include "data/client_chains.h"
#include "data/file_names.h"
#include "data/record_file.h"
#include "statement/reference_cache.h"

namespace bw {

struct StatementFiles {
  ClientFiles clients;     // 2: k7client.dta, with k7client.key and k7name.key for the searches
  RecordFile ledger_work;  // 14: k7ledgNN.dta, the station's work file, deleted with the others
  // The client's ledger work copy, kept in memory from client to client: only this program
  // reads it, and it is made anew for each client.
  ScratchCopy ledger_copy;
  RecordFile sort;         // 3: k7sortNN.dta
  RecordFile tcode;        // 6: k7tcode.dta
  RecordFile tcdesc;       // 7: k7tcdesc.dta
  RecordFile empl;         // 8: k7empl.dta
  RecordFile cat;          // 9: k7cat.dta
  RecordFile para;         // 10: k7paraNN.dta
  RecordFile esub;         // 12: k7esubNN.dta
  RecordFile ord;          // 13: k7ordNN.key
  // The transaction and history files a statement reads and marks, open for the run.
  RecordFile fees;               // k7fee.dta
  RecordFile fee_descriptions;   // k7fdesc1.dta
  RecordFile costs;              // k7exp.dta
  RecordFile cost_descriptions;  // k7edesc1.dta
  RecordFile ledger;             // k7ledger.dta
  RecordFile log;                // k7log.dta
  ReferenceCache references;  // what the sections read of channels 6-9, once per run

  // The client master with its indexes and the ledger work copy, open from the parameter
  // screen on.
  void open_client_files(const FileNames& names);
  // The code files and work files of the printing part of a run.
  void open_run_files(const FileNames& names);
  void close_all();
};

// k7subNN.dta emptied, as a run starts a new summary.
void empty_summary_file(const FileNames& names);

}  // namespace bw
