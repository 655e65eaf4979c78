// bwdata: look into the data files and seed them (dump, load, check, demo).
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "data/io_error.h"
#include "tools/client_reindex.h"
#include "tools/data_check.h"
#include "tools/dump_load.h"

namespace {

const bw::Family& family_named(const std::string& name) {
  const bw::Family* f = bw::find_family(name);
  if (!f) {
    std::string names;
    for (const auto& n : bw::family_names()) names += (names.empty() ? "" : ", ") + n;
    throw CLI::ValidationError("FAMILY", fmt::format("unknown family \"{}\"; one of: {}", name, names));
  }
  return *f;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"bwdata: dump, load, check and seed the billing data files"};
  app.require_subcommand(1);
  std::string family, file;

  auto* dump = app.add_subcommand("dump", "print one JSON object per record of FILE");
  dump->add_option("FAMILY", family, "file family")->required();
  dump->add_option("FILE", file, "the file")->required();

  auto* load = app.add_subcommand("load", "write records of FILE from JSON lines on standard input");
  load->add_option("FAMILY", family, "file family")->required();
  load->add_option("FILE", file, "the file")->required();

  std::string dir;
  auto* check = app.add_subcommand("check", "check header counts, chains and indexes of a data directory");
  check->add_option("DATADIR", dir, "the data directory")->required();

  auto* reindex = app.add_subcommand("reindex", "rebuild both client indexes as full indexes");
  reindex->add_option("DATADIR", dir, "the data directory")->required();

  try {
    app.parse(argc, argv);
    if (reindex->parsed()) {
      bw::reindex_clients(dir);
      return 0;
    }
    if (check->parsed()) {
      auto problems = bw::check_data(dir);
      for (const auto& p : problems) std::cout << p << '\n';
      return problems.empty() ? 0 : 1;
    }
    if (dump->parsed()) return bw::dump_file(family_named(family), file, std::cout, std::cerr) ? 0 : 1;
    if (load->parsed()) {
      bw::load_file(family_named(family), file, std::cin);
      return 0;
    }
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const bw::IoError& e) {
    std::cerr << "bwdata: " << e.what() << '\n';
    return 1;
  } catch (const bw::LoadError& e) {
    std::cerr << "bwdata: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
