// The update run: journal, files, run marker, the walk along the number chain, the end.
#include "update/update_run.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "data/chain.h"
#include "data/client_chains.h"
#include "data/client_index.h"
#include "data/log_file.h"
#include "data/rollback_journal.h"
#include "update/posting.h"

namespace bw {

namespace {

// Posts the selected clients as one run under a rollback journal. The first client is looked up
// through read-only files; then the data files and the log are opened with the journal, the run
// marker is written, and the number chain is walked, each selected client going to post_client().
// The commit comes last, so that it also covers the finished files, the cleared marker and the
// stored count.
bool is_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The first client whose number is not below `first_number`, found through the number
// index (0 when there is none); nothing when the index holds no clients.
std::optional<long long> first_client(const FileNames& names, double first_number, int matter_digits) {
  if (!std::filesystem::exists(names.client_key)) return std::nullopt;
  ClientFiles clients{RecordFile(names.client, Client::kLength, Access::ReadOnly),
                      RecordFile(names.client_key, kIndexRecordLength, Access::ReadOnly),
                      RecordFile(names.name_key, kIndexRecordLength, Access::ReadOnly)};
  if (read_index_header(clients.number_index, ClientOrder::Number).entry_count == 0) return std::nullopt;
  if (first_number > 0) {
    const NumberSearch found = find_by_number(clients, first_number, matter_digits);
    if (found.found) return found.record;
    // With clients 100 and 300 on file, a search for 200 finds none and steps on from its
    // predecessor 100 to 300.
    return step(clients, found.predecessor, StepDirection::Next, ClientOrder::Number);
  }
  return step(clients, 0, StepDirection::Next, ClientOrder::Number);
}

long long client_count(const FileNames& names) {
  RecordFile index(names.client_key, kIndexRecordLength, Access::ReadOnly);
  return read_index_header(index, ClientOrder::Number).client_count;
}

bool selected(const Client& c, const UpdateSelection& s) {
  // Only the first six characters of the status count. The upper number limit is not tested here,
  // because the walk itself stops at it.
  if (c.is_deleted() || c.client_no < s.first_number || c.update_status.compare(0, 6, "UPDATE") == 0) return false;
  const double code = parse_number(s.code_kind == "S" ? c.tk_secondary : c.tk_primary);
  return code >= s.first_code && code <= s.last_code;
}

}  // namespace

ReportPeriod logged_period(const MenuCommon& settings) {
  const std::string path = settings.file_names().log;
  if (!std::filesystem::exists(path)) return {"MM", "YY"};
  RecordFile log(path, LogRunRecord::kLength, Access::ReadOnly);
  // A log too short for one whole record is treated like a missing one.
  if (log.length() < LogRunRecord::kLength) return {"MM", "YY"};
  const auto run = read_log<LogRunRecord>(log);
  // "03/05" gives month 03 and year 05, skipping the slash that run_update() writes between them.
  return {run.report_period.substr(0, 2), run.report_period.substr(3, 2)};
}

UpdateRunResult run_update(const MenuCommon& settings, const UpdateSelection& selection, const ReportPeriod& period,
                           const UpdateRunHooks& hooks, bool journal) {
  const FileNames names = settings.file_names();
  UpdateRunResult result;
  // An empty index ends the run before any file is touched.
  const std::optional<long long> first = first_client(names, selection.first_number, settings.client_number_format.matter);
  if (!first) return result;
  // A `first` holding 0 also gets here: clients exist, but none from first_number up, so the run
  // completes without posting.
  result.clients_on_file = true;
  result.total_clients = client_count(names);

  // Declared before the files that are given its address, so it is destroyed after them.
  RollbackJournal rollback(settings.data_path, kUpdateRun, journal);
  // Text that is not all digits, such as "MM", would make stoi throw; month 1 and year 0 stand in
  // for it.
  const int month = is_digits(period.month) ? std::stoi(period.month) : 1;
  const int year = is_digits(period.year) ? std::stoi(period.year) : 0;
  const PostingSettings posting = PostingSettings::from(settings, fiscal_year(month, year, settings.fiscal_first_month));
  PostingFiles files(names, posting, &rollback);
  RecordFile log = rollback.open(names.log, LogRunRecord::kLength);

  auto marker = read_log<LogRunRecord>(log);
  PostingRun run{files, posting, marker.posted_count};
  marker.run_marker = "UPDATE";
  marker.run_started = "UU";
  if (period.entered) marker.report_period = period.month + "/" + period.year;
  write_log(log, marker);
  if (hooks.started) hooks.started(result.total_clients);

  ChainCursor chain(files.client, "number chain of " + names.client);
  Client c;  // each client is decoded into the one before, whose texts keep their room
  for (long long record = *first; record != 0;) {
    decode_into(c, files.client.read(record));
    // The chain runs in number order, so the first client above the end finishes the walk.
    if (c.client_no > selection.last_number) break;
    const double next = c.number_next;  // as read, before the client is handed to its posting
    if (selected(c, selection)) {
      if (hooks.posting) hooks.posting(c.client_no);
      post_client(run, record, c);
      ++result.posted;
    }
    record = chain.follow(next);
  }

  files.finish();
  // Read again instead of reusing the copy from the start, so other fields keep what the log holds
  // now.
  marker = read_log<LogRunRecord>(log);
  marker.run_marker = "";
  marker.posted_count = run.posted_count;
  write_log(log, marker);
  rollback.commit();
  return result;
}

}  // namespace bw
