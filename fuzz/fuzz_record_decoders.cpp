// Every family's record decoders on any bytes: the data tool's field table both ways, and
// the programs' record structs. Input: a family name, a line end, the record's bytes.
#include <cstdlib>
#include <map>
#include <sstream>

#include "data/archive_file.h"
#include "data/billto_file.h"
#include "data/client_file.h"
#include "data/client_rate_file.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/export_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"
#include "data/production_file.h"
#include "data/statement_texts.h"
#include "data/trust_files.h"
#include "fuzz_support.h"
#include "tools/dump_load.h"
#include "tools/families.h"

namespace {

using bw::Record;

// What the programs decode is what they encode again: after one pass every byte stays.
template <class R>
void programs_decoder(const Record& raw) {
  const Record once = bw::encode(bw::decode<R>(raw));
  if (bw::encode(bw::decode<R>(once)) != once) std::abort();
}

void monthly_production(const Record& raw) {
  const Record once = bw::encode_monthly_production(bw::decode_monthly_production(raw));
  if (bw::encode_monthly_production(bw::decode_monthly_production(once)) != once) std::abort();
}

// The programs' struct for the data records of a family (record 1 of `first` families).
using Decoder = void (*)(const Record&);
struct Decoders {
  Decoder data = nullptr, first = nullptr;
};
const std::map<std::string, Decoders, std::less<>>& program_decoders() {
  static const std::map<std::string, Decoders, std::less<>> decoders = {
      {"client", {programs_decoder<bw::Client>}},
      {"fee", {programs_decoder<bw::FeeTransaction>}},
      {"exp", {programs_decoder<bw::ExpenseTransaction>}},
      {"fee-desc", {programs_decoder<bw::DescriptionLine>}},
      {"exp-desc", {programs_decoder<bw::DescriptionLine>}},
      {"farch", {programs_decoder<bw::ArchiveLine>}},
      {"carch", {programs_decoder<bw::ArchiveLine>}},
      {"pymt", {programs_decoder<bw::ProducerRecord>}},
      {"pymalc", {programs_decoder<bw::AllocationRecord>}},
      {"emplpr", {monthly_production}},
      {"catpr", {monthly_production}},
      {"tprod", {programs_decoder<bw::ProductionTotal>}},
      {"cprod", {programs_decoder<bw::ProductionTotal>}},
      {"log", {programs_decoder<bw::LogClientRecord>, programs_decoder<bw::LogRunRecord>}},
      {"tcode", {programs_decoder<bw::TransactionCode>}},
      {"tcdesc", {programs_decoder<bw::CodeContinuation>}},
      {"empl", {programs_decoder<bw::Timekeeper>}},
      {"cat", {programs_decoder<bw::Category>}},
      {"level", {programs_decoder<bw::LevelName>}},
      {"clrate", {programs_decoder<bw::SpecialRates>}},
      {"billto", {programs_decoder<bw::BillTo>}},
      {"header", {programs_decoder<bw::StatementText>}},
      {"trust-master", {programs_decoder<bw::TrustMaster>}},
      {"trust-tr", {programs_decoder<bw::TrustTransaction>}},
      {"export", {programs_decoder<bw::ExportRecord>}},
  };
  return decoders;
}

// The bytes as record `rec` of the family: what the tool dumps, its loader gives back byte
// for byte.
void tool_round_trip(const bw::Family& family, long long rec, const Record& raw) {
  bw::Json line;
  line["rec"] = rec;
  bw::dump_fields(family.shape_to_dump(rec, raw), raw, line);
  std::istringstream in(line.dump());
  const bw::LoadPlan plan = bw::read_load_lines(family, in);
  if (plan.records.at(rec) != raw) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [name, rest] = bw::fuzz::split_name(bw::fuzz::as_text(data, size));
  const bw::Family* family = bw::find_family(name);
  if (!family || family->header == bw::HeaderKind::WholeFile) return 0;
  const auto decoders = program_decoders().find(name);
  for (long long rec : {2LL, 1LL}) {
    const bw::RecordShape& shape = family->shape_for(rec);
    Record raw = shape.blank;
    std::copy_n(rest.begin(), std::min<std::size_t>(rest.size(), static_cast<std::size_t>(shape.length)), raw.data());
    tool_round_trip(*family, rec, raw);
    if (decoders != program_decoders().end()) {
      const bool header = rec == 1 && family->header != bw::HeaderKind::None;
      if (Decoder decoder = header ? decoders->second.first : decoders->second.data) decoder(raw);
    }
  }
  return 0;
}
