// bwdata: look into the data files and seed them (dump, load, check, reindex, aging, import-fees,
// demo), and render statements as PDFs and LEDES files.
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shared/program_chain.h"
#include "shared/run_recovery.h"
#include "tools/aging_report.h"
#include "tools/client_reindex.h"
#include "tools/command_line.h"
#include "tools/data_check.h"
#include "tools/demo_installation.h"
#include "tools/dump_load.h"
#include "tools/families.h"
#include "tools/fee_import.h"
#include "tools/ledes_file.h"

namespace {

// Looks the name up in the family table and hands back a reference to the entry found. An unknown
// name throws CLI::ValidationError, which is a CLI11 parse error, so run_command ends it through
// app.exit like a bad option and not as a "bwdata: ..." line. The message lists the known names,
// joined by commas.
const bw::Family& family_named(const std::string& name) {
  const bw::Family* f = bw::find_family(name);
  if (!f) {
    std::string names;
    for (const auto& n : bw::family_names()) names += (names.empty() ? "" : ", ") + n;
    throw CLI::ValidationError("FAMILY", fmt::format("unknown family \"{}\"; one of: {}", name, names));
  }
  return *f;
}

// An interrupted run's files are put back first, as every program start does, and the
// user is told so on `tell`: what follows works on the files as restored.
void restore_interrupted_run(const std::string& dir, std::ostream& tell = std::cout) {
  // A message is written only when files were put back; with nothing to restore the command starts
  // silently.
  if (const bw::Recovery r = bw::recover_before_start(bw::directory_prefix(dir)); r.restored)
    tell << bw::interrupted_run_message(r.run) << '\n';
}

// Run in an installation directory, the installation's own settings apply when none are named.
void settings_here_unless_named(std::string& settings_path) {
  // The name is relative to the working directory, not to DATADIR. Without a menu.toml there the
  // path stays empty, and the command called must cope with that.
  if (settings_path.empty() && std::filesystem::is_regular_file("menu.toml")) settings_path = "menu.toml";
}

// Today in local time as MMDDYY, the form the aging date takes. tm_mon counts from 0 and tm_year
// from 1900, so 5 March 2024 (2, 5, 124) becomes "030524".
std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return fmt::format("{:02}{:02}{:02}", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
}

}  // namespace

// CLI11 keeps references to the variables bound here and fills them while run_command parses; the
// lambda at the end, which captures them by reference, runs after that. They must therefore stay
// alive until run_command returns, and must not be read before the lambda runs.
int main(int argc, char** argv) {
  CLI::App app{"bwdata: dump, load, check and seed the billing data files; statement PDFs and LEDES files"};
  // Exactly one subcommand must be given. The chain of ifs in the lambda relies on this: one
  // parsed() holds, and the rest are passed over.
  app.require_subcommand(1);
  // Bound by both dump and load, which can share them because a single subcommand is parsed per
  // run.
  std::string family, file;

  auto* dump = app.add_subcommand("dump", "print one JSON object per record of FILE");
  dump->add_option("FAMILY", family, "file family")->required();
  dump->add_option("FILE", file, "the file")->required();

  auto* load = app.add_subcommand("load", "write records of FILE from JSON lines on standard input");
  load->add_option("FAMILY", family, "file family")->required();
  load->add_option("FILE", file, "the file")->required();

  // Shared by check, reindex and demo; for demo it names the directory to write into.
  std::string dir;
  auto* check = app.add_subcommand("check", "check header counts, chains and indexes of a data directory");
  check->add_option("DATADIR", dir, "the data directory")->required();

  auto* reindex = app.add_subcommand("reindex", "rebuild both client indexes as full indexes");
  reindex->add_option("DATADIR", dir, "the data directory")->required();

  bw::AgingRequest aging_request;
  auto* aging = app.add_subcommand("aging", "aged receivables of one client or of every live client");
  aging->add_option("DATADIR", aging_request.data_dir, "the data directory")->required();
  aging->add_option("--client", aging_request.client, "client number, as stored (104001) or typed (104.001)");
  // Optional, so an empty string after parsing means the option was not given; the lambda then
  // puts in today's date.
  aging->add_option("--date", aging_request.date, "aging date MMDDYY (default today)");
  aging->add_option("--settings", aging_request.settings_path,
                   "settings with the aging limits and tax rates (default: menu.toml here, if any)");
  aging->add_flag("--json", aging_request.json, "one JSON object per client");

  bw::FeeImportRequest import_request;
  auto* import_fees = app.add_subcommand("import-fees", "enter time entries from a CSV file");
  import_fees->add_option("DATADIR", import_request.data_dir, "the data directory")->required();
  import_fees->add_option("FILE", import_request.file, "the CSV file: a header row, then one time entry a row")->required();
  import_fees->add_option("--settings", import_request.settings_path,
                          "settings with the client-number format and the counts (default: menu.toml here, if any)");
  import_fees->add_flag("--dry-run", import_request.dry_run, "list what would be entered and write nothing");

  std::string report, pdf_file, pdf_settings;
  auto* pdf = app.add_subcommand("pdf", "render a report file of the statement program as a PDF");
  pdf->add_option("REPORT", report, "the report file")->required();
  pdf->add_option("OUT", pdf_file, "the PDF to write")->required();
  pdf->add_option("--settings", pdf_settings,
                  "settings with the page size and printer codes; the firm heading is read from the "
                  "bwheader.dta beside them (default: menu.toml here, if any)");

  bw::LedesRequest ledes_request;
  auto* ledes = app.add_subcommand("ledes", "the invoices of a final statement run as a LEDES 1998B file");
  ledes->add_option("DATADIR", ledes_request.data_dir, "the data directory")->required();
  // Required, unlike the aging date: the date names the statement run wanted, so today would be no
  // sensible default.
  ledes->add_option("--date", ledes_request.date, "statement date MMDDYY of the final run")->required();
  ledes->add_option("--out", ledes_request.out, "the LEDES file to write")->required();
  ledes->add_option("--settings", ledes_request.settings_path,
                    "settings with the [ledes] table (default: menu.toml here, if any)");

  auto* demo = app.add_subcommand("demo", "write a demo installation into DIR");
  demo->add_option("DIR", dir, "the installation directory")->required();

  return bw::run_command(app, argc, argv, [&] {
    // A false result from dump_file becomes exit status 1 without an exception, so run_command
    // adds no line of its own.
    if (dump->parsed()) return bw::dump_file(family_named(family), file, std::cout, std::cerr) ? 0 : 1;
    // The family is looked up before load_file is entered, so an unknown name ends the command
    // before a record is read from standard input.
    if (load->parsed()) bw::load_file(family_named(family), file, std::cin);
    if (check->parsed()) {
      // This must come before the check, which would otherwise report the half-written state of an
      // interrupted run as problems.
      restore_interrupted_run(dir);
      auto problems = bw::check_data(dir);
      for (const auto& p : problems) std::cout << p << '\n';
      // Problems found give exit status 1, so a script can tell a good directory from a bad one
      // without reading the lines.
      return problems.empty() ? 0 : 1;
    }
    if (reindex->parsed()) {
      restore_interrupted_run(dir);
      bw::reindex_clients(dir);
    }
    // The reports go to standard output, so they are told of a restore on standard error.
    if (aging->parsed()) {
      restore_interrupted_run(aging_request.data_dir, std::cerr);
      // write_aging refuses a date that is not MMDDYY, so the empty default has to be replaced
      // before the call.
      if (aging_request.date.empty()) aging_request.date = today();
      settings_here_unless_named(aging_request.settings_path);
      bw::write_aging(aging_request, std::cout);
    }
    if (import_fees->parsed()) {
      settings_here_unless_named(import_request.settings_path);
      // Entries go onto the files as an interrupted update run left them restored.
      if (!import_request.dry_run)
        if (const bw::Recovery r = bw::recover_interrupted_run(bw::directory_prefix(import_request.data_dir)); r.restored)
          std::cout << bw::interrupted_run_message(r.run) << '\n';
      // With --dry-run the restore above is skipped, because putting files back would itself write
      // to the data directory.
      bw::import_fees(import_request, std::cout);
    }
    if (pdf->parsed()) {
      settings_here_unless_named(pdf_settings);
      // The order must match the positional options of bwdata-pdf, REPORT and then OUT.
      std::vector<std::string> arguments = {report, pdf_file};
      // Passed on only when there is a path. With menu.toml found here the arguments are report,
      // PDF, "--settings", "menu.toml"; otherwise the renderer falls back to its own default of no
      // settings.
      if (!pdf_settings.empty()) arguments.insert(arguments.end(), {"--settings", pdf_settings});
      // The renderer is a program of its own (see bwdata-pdf_main.cpp); it returns only on failure.
      const int error = bw::replace_with_program("bwdata-pdf", arguments);
      // Turns the error number into a std::system_error, which run_command prints as one line with
      // exit status 1.
      throw std::system_error(error, std::generic_category(), "start " + bw::program_path("bwdata-pdf"));
    }
    if (ledes->parsed()) {
      settings_here_unless_named(ledes_request.settings_path);
      restore_interrupted_run(ledes_request.data_dir, std::cerr);
      bw::write_ledes(ledes_request);
    }
    if (demo->parsed()) bw::write_demo_installation(dir);
    // Reached by the commands that have no status of their own; their failures arrive as
    // exceptions and never get here.
    return 0;
  });
}
