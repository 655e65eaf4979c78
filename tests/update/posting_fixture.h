// A small data directory in the state a final statement run leaves, and the posted files read back.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/client_chains.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/producer_file.h"
#include "data/production_file.h"
#include "shared/menu_common.h"
#include "support/station_process.h"
#include "support/temp_dir.h"
#include "update/update_run.h"

namespace bw::test {

class PostingFixture {
 public:
  PostingFixture();

  MenuCommon settings;  // data/ and archive/ of the folder; 3 timekeepers, 3 categories, 5 codes
  TempDir dir;

  // A live client with a statement of `statement_date` waiting (or "UPDATE" for none).
  long long add_client(double number, const std::string& statement_date = "113026");
  Client client(long long record) const;
  void change_client(long long record, const std::function<void(Client&)>& change);

  // A transaction appended to the client's chain, by default printed on the final run ("U").
  FeeTransaction fee(double units, double amount, const std::string& date = "111026") const;
  ExpenseTransaction cost(const std::string& type, double amount, const std::string& date = "111226") const;
  long long add_fee(long long client, FeeTransaction fee);
  long long add_cost(long long client, ExpenseTransaction tr);
  // An entry posted earlier, linked behind the client's last.
  long long add_ledger_entry(long long client, const Record& entry);
  // A producer record of the client, linked behind its last.
  long long add_producer(long long client, const std::string& code, double billed_total, double collected = 0);
  // Record 1 of k7log.dta: the reporting month "MM/YY" (or "MM" for none) and the posted count.
  void set_log(const std::string& period, long long posted_count);

  // Runs the posting over every client (or `selection`), reporting month 11/26.
  UpdateRunResult post(const UpdateSelection& selection);
  UpdateRunResult post();
  UpdateSelection everything() const;

  std::vector<Linked<BillingEntry>> ledger(long long client) const;   // the client's chain, as billing entries
  std::vector<Linked<PaymentEntry>> payments(long long client) const;  // its payment entries
  std::map<std::string, ProducerRecord> producers(long long client) const;  // by producer code, trimmed
  std::vector<std::pair<std::string, double>> allocations(double first) const;  // code, amount along a chain
  MonthlyProduction monthly(const std::string& file, long long record) const;  // emplpr or catpr
  ProductionTotal total(const std::string& file, long long record) const;      // tprod or cprod
  std::vector<std::string> archive(const std::string& name) const;  // whole 77-byte records as text
  long long header(const std::string& name) const;                   // the header count of a data file
  RecordFile open(const std::string& name, int length) const;

  std::string data(const std::string& name) const { return settings.data_path + name; }

  using Output = CommandOutput;
  // The real update program on the folder with a key script and a screen log, ending with
  // an exit status; and the screens it logged.
  Output run_bwupd(const std::string& keys) const;
  std::vector<std::vector<std::string>> screens() const;
  // Every file of the folder (data and archives) with its bytes.
  std::map<std::string, std::string> snapshot() const;

 private:
  ClientFiles clients_;
};


// An entry posted by an earlier run: statement `stmt` of 10/31/26 with fees still due.
Record older_statement(const std::string& stmt, double fees_due, double finance_due = 0);

// Clients 101.001 upwards (`count` of them) with payments, fees, costs and history, and
// one more with no statement waiting: the runs that are compared byte by byte.
void add_posting_clients(PostingFixture& fx, int count = 3);

}  // namespace bw::test
