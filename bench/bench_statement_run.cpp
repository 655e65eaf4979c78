// Batch statement runs saved to a report file, against the floor of reading the same data
// bytes once and writing the same report once, with their peak memory: a draft run of fees
// (clients with 20, 200 and 2,000 fee entries each), and a final run of whole statements
// (fees, expenses, advances, payments and ledger history) over 1,000 and 10,000 clients.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/client_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/statement_texts.h"
#include "data/text.h"
#include "shared/menu_common.h"
#include "shared/program_start.h"
#include "statement/statement_program.h"
#include "support/client_generator.h"

namespace bw::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A batch run to REPORT00.TXT without form feeds or display, every question as offered
// (a final run is not asked the three draft questions).
std::string run_keys(bool final_run) {
  return std::string("S{Enter}{Enter}N{Enter}{Enter}"
                     "{Enter}{Enter}{Enter}{Enter}"
                     "{Enter}{Enter}{Enter}"
                     "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}") +
         (final_run ? "{Enter}{Enter}{Enter}" : "{Enter}{Enter}{Enter}{Enter}{Enter}") + "Y{Enter}N{Enter}N{Enter}";
}

// What each client of a run holds.
struct Shape {
  int clients = 0;
  int fees = 0;
  int costs = 0;     // expenses and advances, every fourth a credit
  int payments = 0;  // receipts not yet posted
  int history = 0;   // posted statements in the ledger
  bool final_run() const { return costs > 0 || payments > 0 || history > 0; }
};

template <class R>
R blank_record() {
  return decode<R>(Record(R::kLength));
}

// Each client's costs and payments, linked in its chain of k7exp.dta, and its ledger history.
void write_costs_and_history(const std::string& data, RecordFile& master, const Shape& shape) {
  RecordFile costs(data + "k7exp.dta", ExpenseTransaction::kLength);
  RecordFile ledger(data + "k7ledger.dta", kLedgerEntryLength);
  if (!shape.final_run()) return;
  long long record = 0;
  for (long long c = 1; c <= shape.clients; ++c) {
    Client client = read_client(master, c);
    client.fmt_expense = "Y";
    client.fmt_advance = "S";
    client.opt_past_due_msg = "Y";
    const int entries = shape.costs + shape.payments;
    for (int j = 0; j < entries; ++j) {
      ExpenseTransaction tr = blank_record<ExpenseTransaction>();
      tr.client_no = client.client_no;
      tr.tr_date = "03" + right_aligned(1 + (j * 5 + c) % 14, 2, '0') + "26";
      tr.tcode = right_aligned(1 + j % 5, 3, '0');
      const bool payment = j >= shape.costs;
      tr.tr_type = payment ? "1" : "0";
      tr.credit_kind = j % 2 == 0 ? "E" : "A";
      tr.amount = payment ? 5000 : (j % 4 == 3 ? -1000 : 1500 + 100 * (j % 7));
      tr.tr_status = "P";
      tr.tax_code = j % 3 == 0 ? "1" : "0";
      tr.alloc_ref = "0000";
      tr.desc_first = tr.cost = 0;
      tr.next_tr = j + 1 < entries ? static_cast<double>(record + 2) : 0;
      costs.write(++record, encode(tr));
    }
    if (entries > 0) {
      client.exp_first = static_cast<double>(record - entries + 1);
      client.exp_last = static_cast<double>(record);
    }
    for (int h = 0; h < shape.history; ++h) {
      BillingEntry entry = decode<BillingEntry>(blank_ledger_entry());
      entry.client_no = client.client_no;
      entry.entry_date = right_aligned(10 + h, 2, '0') + "0125";
      entry.stmt_no = right_aligned(h + 1, 4, '0');
      entry.fees_billed = entry.fees_due = 20000 + 1000 * h;
      entry.expenses_billed = entry.expenses_due = 3000;
      append_ledger_entry(ledger, client, encode(entry));
    }
    client.stmt_counter = right_aligned(shape.history, 4, '0');
    write_client(master, c, client);
  }
}

void write_installation(const fs::path& dir, const Shape& shape) {
  const int clients = shape.clients, fees_per_client = shape.fees;
  fs::create_directories(dir / "data");
  const std::string data = (dir / "data").string() + "/";
  MenuCommon settings;
  settings.run_mode = shape.final_run() ? 4 : 3;
  settings.today = "031526";
  settings.network_kind = 0;
  settings.data_path = settings.archive_path = settings.trust_path = data;
  settings.client_number_format = *ClientNumberFormat::parse("10.3");
  settings.save((dir / "bwmenu.toml").string());
  std::ofstream(dir / "keys.txt") << run_keys(shape.final_run());
  {
    RecordFile header((dir / "bwheader.dta").string(), StatementText::kLength);
    const std::vector<std::pair<int, std::string>> texts = {
        {16, "CLIENT NO."},     {18, "DRAFT"},        {20, "HOURS"},         {22, "TOTAL FEES"},
        {24, "SALES TAX"},      {31, "FEE CREDITS"},  {33, "EXPENSES"},      {34, "ADVANCES"},
        {36, "CREDITS"},        {37, "CREDITS"},      {38, "PAYMENTS"},      {39, "FINANCE CHARGE"},
        {40, "BALANCE DUE"},    {41, "CREDIT BALANCE"}, {56, "PAGE"},        {62, "AGING OF YOUR ACCOUNT"},
        {64, "CURRENT CHARGES"}};
    for (int n = 1; n <= 83; ++n) {
      StatementText text = blank_record<StatementText>();
      for (const auto& [record, value] : texts)
        if (record == n) text.text = value, text.length = right_aligned(static_cast<long long>(value.size()), 2, '0');
      if (text.length.find_first_not_of(' ') == std::string::npos) text.length = "00";
      header.write(n, encode(text));
    }
  }
  {
    RecordFile levels(data + "k7level.dta", LevelName::kLength);
    for (int n = 1; n <= 9; ++n) levels.write(n, encode(blank_record<LevelName>()));
    RecordFile empl(data + "k7empl.dta", Timekeeper::kLength);
    for (int n = 1; n <= 2; ++n) {
      Timekeeper t = blank_record<Timekeeper>();
      t.name = n == 1 ? "JOHN LAWYER" : "MARY COUNSEL";
      t.initials = n == 1 ? "JL" : "MC";
      t.level = std::to_string(n);
      empl.write(n, encode(t));
    }
    RecordFile cat(data + "k7cat.dta", Category::kLength);
    Category c = blank_record<Category>();
    c.name = "LITIGATION";
    cat.write(1, encode(c));
    RecordFile tcode(data + "k7tcode.dta", TransactionCode::kLength);
    RecordFile(data + "k7tcdesc.dta", CodeContinuation::kLength).close();
    const char* const codes[] = {"TELEPHONE CONFERENCE", "OFFICE CONFERENCE WITH CLIENT", "LEGAL RESEARCH",
                                 "DRAFTING OF DOCUMENTS", "COURT APPEARANCE"};
    for (int n = 1; n <= 5; ++n) {
      TransactionCode t = blank_record<TransactionCode>();
      t.description = codes[n - 1];
      t.first_continuation = 0;
      tcode.write(n, encode(t));
    }
  }

  write_client_files(data, clients, IndexFill::HeadAndTail, 7);
  RecordFile master(data + "k7client.dta", Client::kLength);
  RecordFile fees(data + "k7fee.dta", FeeTransaction::kLength);
  RecordFile descriptions(data + "k7fdesc1.dta", DescriptionLine::kLength);
  long long record = 0, description = 0;
  for (long long c = 1; c <= clients; ++c) {
    Client client = read_client(master, c);
    client.tk_primary = client.tk_secondary = "001";
    client.fmt_fee = "B";
    client.fmt_fee_subtotal = client.fmt_paragraph = client.fmt_fee_recap = "N";
    client.opt_initials = client.opt_fee_dates = "Y";
    client.opt_invoice = "S";
    client.opt_progress = "N";
    client.work_desc = "GENERAL MATTERS";
    for (int j = 0; j < fees_per_client; ++j) {
      FeeTransaction fee = blank_record<FeeTransaction>();
      fee.client_no = client.client_no;
      fee.tk_no = j % 3 == 2 ? "002" : "001";
      fee.tr_date = "03" + right_aligned(1 + (j * 7 + c) % 15, 2, '0') + "26";
      fee.tcode = right_aligned(1 + j % 5, 3, '0');
      fee.entry_kind = "0";
      fee.units = 10.0 * (1 + (j * 11 + c) % 30);
      fee.rate = 25000;
      fee.amount = fee.units * 250;
      fee.fee_status = "P";
      fee.tax_code = "0";
      fee.category = "001";
      fee.desc_first = 0;
      if (j % 5 == 4) {
        // Every fifth entry has two lines of its own.
        fee.desc_first = static_cast<double>(description + 1);
        for (int line = 0; line < 2; ++line) {
          DescriptionLine d = blank_record<DescriptionLine>();
          d.text = line == 0 ? "REVIEW OF DOCUMENTS PRODUCED BY OPPOSING PARTY" : "AND MEMORANDUM TO FILE";
          d.next_desc = line == 0 ? static_cast<double>(description + 2) : 0;
          descriptions.write(++description, encode(d));
        }
      }
      fee.next_fee = j + 1 < fees_per_client ? static_cast<double>(record + 2) : 0;
      fees.write(++record, encode(fee));
    }
    client.fee_first = static_cast<double>(record - fees_per_client + 1);
    client.fee_last = static_cast<double>(record);
    write_client(master, c, client);
  }
  RecordFile(data + "k7edesc1.dta", DescriptionLine::kLength).close();
  write_costs_and_history(data, master, shape);
}

// Runs `work` in a child process; its wall time in seconds and peak resident memory in KiB.
struct Measured {
  double seconds = 0;
  long peak_kib = 0;
};
Measured in_child(const std::function<int()>& work) {
  std::fflush(stdout);  // what is printed so far is not printed again by the child
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work());
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "child failed (status %d)\n", status);
  return {seconds, usage.ru_maxrss};
}

int statement_run(const fs::path& dir) {
  fs::current_path(dir);
  std::vector<std::string> arguments = {"bwstmt", "--block", "bwmenu.toml", "--keys", "keys.txt", "--no-chain"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return run_program(static_cast<int>(arguments.size()), argv.data(), "bwstmt", ProgramKind::Billing,
                     [](ProgramContext& context) {
                       ClientStatementDriver driver;
                       return StatementProgram(context, driver).run();
                     });
}

// The floor: the client, transaction, description and ledger files read once front to
// back in large reads, or record by record with pread, and the report written once in
// large writes. With `rewrites` (large reads only) the files a final run writes back into,
// the client master and the fee and cost files, are also written once, each large read
// written back where it was read.
int floor_run(const fs::path& dir, bool per_record, bool rewrites = false) {
  const fs::path data = dir / "data";
  std::vector<char> buffer(1 << 20);
  for (const auto& [name, length, rewritten] :
       {std::tuple{"k7client.dta", Client::kLength, true}, {"k7fee.dta", FeeTransaction::kLength, true},
        {"k7exp.dta", ExpenseTransaction::kLength, true}, {"k7ledger.dta", kLedgerEntryLength, false},
        {"k7fdesc1.dta", DescriptionLine::kLength, false}, {"k7edesc1.dta", DescriptionLine::kLength, false}}) {
    const bool written = rewrites && rewritten;
    const int fd = ::open((data / name).c_str(), written ? O_RDWR : O_RDONLY);
    if (per_record) {
      for (off_t at = 0; ::pread(fd, buffer.data(), static_cast<std::size_t>(length), at) == length; at += length) {
      }
    } else {
      off_t at = 0;
      for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0; at += n)
        if (written && ::pwrite(fd, buffer.data(), static_cast<std::size_t>(n), at) != n) return 1;
    }
    ::close(fd);
  }
  const int in = ::open((dir / "REPORT00.TXT").c_str(), O_RDONLY);
  const int out = ::open((dir / "floor.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
    if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) return 1;
  ::close(in);
  ::close(out);
  return 0;
}

// The report is read once before the floors run, so that they do not pay for its first read.
void warm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
  }
}

}  // namespace
}  // namespace bw::bench

int main() {
  using namespace bw::bench;
  const fs::path base = fs::temp_directory_path() / ("bw_bench_statement_" + std::to_string(::getpid()));
  const Shape shapes[] = {{10000, 20}, {1000, 200}, {100, 2000}, {1000, 10, 6, 2, 3}, {10000, 10, 6, 2, 3}};
  for (const Shape& shape : shapes) {
    const fs::path dir = base / (std::to_string(shape.clients) + "x" + std::to_string(shape.fees) +
                                 (shape.final_run() ? "final" : ""));
    in_child([&] {
      write_installation(dir, shape);
      return 0;
    });
    const Measured run = in_child([&] { return statement_run(dir); });
    const double entries =
        static_cast<double>(shape.clients) * (shape.fees + shape.costs + shape.payments + shape.history);
    const auto report_bytes = fs::file_size(dir / "REPORT00.TXT");
    if (shape.final_run())
      std::printf("final run, %d clients x (%d fee, %d cost, %d payment, %d ledger entries): ", shape.clients,
                  shape.fees, shape.costs, shape.payments, shape.history);
    else
      std::printf("draft run, %d clients x %d fee entries: ", shape.clients, shape.fees);
    std::printf("%.3f s, %.0f entries/s, report %.1f MiB, peak memory %.1f MiB\n", run.seconds,
                entries / run.seconds, report_bytes / 1048576.0, run.peak_kib / 1024.0);
    if (shape.clients == 10000) {
      warm(dir / "REPORT00.TXT");
      const Measured bulk = in_child([&] { return floor_run(dir, false); });
      const Measured records = in_child([&] { return floor_run(dir, true); });
      std::printf("  floor, files read once in large reads and the report written once: %.3f s, ratio %.1f\n",
                  bulk.seconds, run.seconds / bulk.seconds);
      std::printf("  floor, every record read once and the report written once: %.3f s, ratio %.1f\n",
                  records.seconds, run.seconds / records.seconds);
      if (shape.final_run()) {
        // A final run also writes its marks and write-backs: the bytes of the fee, cost and
        // client files, which the floors above leave out.
        const Measured rewrites = in_child([&] { return floor_run(dir, false, true); });
        std::printf("  floor, files read once in large reads, the report and the fee, cost and client files a final "
                    "run writes back written once: %.3f s, ratio %.1f\n",
                    rewrites.seconds, run.seconds / rewrites.seconds);
      }
    }
  }
  fs::remove_all(base);
  return 0;
}
