// The family registry: one line per file family, built on the record structs' field tables.
#include "tools/families.h"

#include "data/archive_file.h"
#include "data/billto_file.h"
#include "data/client_file.h"
#include "data/client_index.h"
#include "data/code_files.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/export_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"
#include "data/text.h"
#include "data/production_file.h"
#include "data/client_rate_file.h"
#include "data/statement_texts.h"
#include "data/trust_files.h"

namespace bw {
namespace {

// Holds the table that ties each family name to a file, a header kind and record shapes, and
// answers questions about it. The small builders (plain, counted, index and the special cases)
// each return one Family, build_registry strings them together, and registry keeps the result for
// the rest of the run. find_family hands out pointers into that table. A caller then asks the
// Family for the shape of a given record, by its number and, where a family has two views, by its
// bytes or the field names given.
constexpr int kIndexLength = kIndexRecordLength;

// The blank comes by value, so writing the zero count into bytes 0-7 leaves the caller's record
// alone; the bytes after the counter stay as the caller filled them.
RecordShape count_header(int length, Record blank) {
  std::vector<FieldDesc> fields{{"count", 0, 8, Enc::C}};
  blank.put_counter(0, 0);
  return {length, std::move(fields), std::move(blank)};
}

// The header sits in the same file as the data records, so callers pass the data record's length.
RecordShape count_header(int length) { return count_header(length, Record(length)); }

// Index header counters: `entry_count`, then for the client-number index `client_count` and
// five further counters.
RecordShape index_header(bool client_counters) {
  std::vector<FieldDesc> fields{{"entry_count", 0, 8, Enc::C}};
  if (client_counters) {
    // These follow entry_count directly: client_count in bytes 8-15, the array of five from byte
    // 16.
    fields.push_back({"client_count", 8, 8, Enc::C});
    fields.push_back({"counters", 16, 8, Enc::C, 5});
  }
  // The list is copied, not moved: the braces are evaluated left to right, and generic_blank still
  // has to read it after the first use.
  return {kIndexLength, fields, generic_blank(kIndexLength, fields)};
}

// Sixteen 16-byte entries: the key (a number, or 8 characters of text) and a record number.
// Slots not yet written are spaces, as the client program leaves them.
RecordShape index_entries(Enc key_enc) {
  // Keys and record numbers are interleaved, so both arrays step by the whole slot. With 16-byte
  // slots the third entry has its key at byte 32 and its record number at byte 40.
  constexpr int slots = kIndexEntriesPerRecord, slot = kIndexLength / kIndexEntriesPerRecord;
  return {kIndexLength,
          {{"key", 0, kIndexKeyWidth, key_enc, slots, slot}, {"record", kIndexKeyWidth, 8, Enc::D, slots, slot}},
          Record(kIndexLength)};
}

// The first-record shape stays default, since shape_for returns the data shape for record 1 too
// when the header kind is None.
Family plain(std::string name, std::string file, RecordShape data) {
  return {std::move(name), std::move(file), HeaderKind::None, std::move(data)};
}

// The trailing "count" must match the field name that count_header declares, because the loader
// finds the counter by it.
Family counted(std::string name, std::string file, RecordShape data, RecordShape header) {
  return {std::move(name), std::move(file), HeaderKind::Count, std::move(data), std::move(header), "count"};
}

Family index(std::string name, std::string file, Enc key_enc, bool client_counters) {
  return {std::move(name), std::move(file), HeaderKind::Index, index_entries(key_enc), index_header(client_counters),
          "entry_count"};
}

// A record of `times` equal parts (twelve months of production), each field an array.
template <class Part>
RecordShape repeated(int times) {
  std::vector<FieldDesc> fields;
  // A field keeps its offset within the first part; count and stride place the others, so part k
  // (from 0) has it at offset + k * kLength.
  for (auto f : fields_of<Part>()) {
    f.count = times;
    f.stride = Part::kLength;
    fields.push_back(f);
  }
  int length = Part::kLength * times;
  // Built before the return because the return moves the list away.
  Record blank = generic_blank(length, fields);
  return {length, std::move(fields), std::move(blank)};
}

// Payment entries share the file, the header and the blank with billing entries. Only the field
// table differs, and is_payment_entry tells from the stored bytes which one applies.
Family ledger() {
  Family f = counted("ledger", "k7ledger.dta", shape_of<BillingEntry>(blank_ledger_entry()),
                     count_header(kLedgerEntryLength));
  f.other = shape_of<PaymentEntry>(blank_ledger_entry());
  f.is_other = is_payment_entry;
  return f;
}

// The members go in declaration order, so LogClientRecord describes the records from 2 on and
// LogRunRecord describes record 1. No count field is named.
Family log_file() {
  return {"log", "k7log.dta", HeaderKind::FirstRecord, shape_of<LogClientRecord>(Record(LogClientRecord::kLength)),
          shape_of<LogRunRecord>(Record(LogRunRecord::kLength))};
}

// A statement text given without its length takes the length of the text (one less for the
// draft label, whose value is one character longer than its length).
void statement_text_length(const Json& given, long long rec, Record& r) {
  // A length in the line wins, even one that differs from the text.
  if (given.contains("length")) return;
  // The text fills bytes 0-59 and the length the two digits at 60; at most 60 characters can be
  // counted, so two digits suffice.
  long long length = static_cast<long long>(trimmed_right(r.get_text(0, 60)).size());
  // A draft label of 6 characters is stored with length 5; an empty one stays at 0 instead of
  // going to -1.
  if (rec == StatementText::kDraftLabelRecord && length > 0) --length;
  r.put_number_text(60, 2, length);
}

// The header's blank is an empty archive line too, so what follows the counter looks the same as
// in the data records.
Family archive(std::string name, std::string file) {
  return counted(std::move(name), std::move(file), shape_of<ArchiveLine>(archive_record("")),
                 count_header(ArchiveLine::kLength, archive_record("")));
}

// Encoding again after setting the line end puts it into raw, the only part the registry uses as
// the blank.
ExportRecord blank_export() {
  ExportRecord r = decode<ExportRecord>(Record(ExportRecord::kLength));
  r.line_end = "\r\n";
  r.raw = encode(r);
  return r;
}

Client blank_client() { return new_client_record(0, "", ""); }

// The order here is the order family_names returns.
std::vector<Family> build_registry() {
  std::vector<Family> f;
  f.push_back(plain("client", "k7client.dta", shape_of<Client>(blank_client().raw)));
  f.push_back(index("client-key", "k7client.key", Enc::D, true));
  f.push_back(index("name-key", "k7name.key", Enc::T, false));
  f.push_back(plain("fee-desc", "k7fdesc1.dta", shape_of<DescriptionLine>()));
  f.push_back(plain("exp-desc", "k7edesc1.dta", shape_of<DescriptionLine>()));
  f.push_back(plain("fee", "k7fee.dta", shape_of<FeeTransaction>()));
  f.push_back(plain("exp", "k7exp.dta", shape_of<ExpenseTransaction>()));
  f.push_back(archive("farch", "k7farch.dta"));
  f.push_back(archive("carch", "k7carch.dta"));
  f.push_back(ledger());
  f.push_back(counted("pymt", "k7pymt.dta", shape_of<ProducerRecord>(blank_producer_record()),
                      count_header(ProducerRecord::kLength)));
  f.push_back(counted("pymalc", "k7pymalc.dta", shape_of<AllocationRecord>(), count_header(AllocationRecord::kLength)));
  f.push_back(plain("emplpr", "k7emplpr.dta", repeated<ProductionSlot>(MonthlyProduction::kMonths)));
  f.push_back(plain("catpr", "k7catpr.dta", repeated<ProductionSlot>(MonthlyProduction::kMonths)));
  f.push_back(plain("tprod", "k7tprod.dta", shape_of<ProductionTotal>()));
  f.push_back(plain("cprod", "k7cprod.dta", shape_of<ProductionTotal>()));
  f.push_back(log_file());
  f.push_back(plain("tcode", "k7tcode.dta", shape_of<TransactionCode>()));
  f.push_back(plain("tcdesc", "k7tcdesc.dta", shape_of<CodeContinuation>()));
  f.push_back(plain("empl", "k7empl.dta", shape_of<Timekeeper>()));
  f.push_back(plain("cat", "k7cat.dta", shape_of<Category>()));
  f.push_back(plain("level", "k7level.dta", shape_of<LevelName>()));
  f.push_back(counted("clrate", "k7clrate.dta", shape_of<SpecialRates>(), count_header(SpecialRates::kLength)));
  f.push_back(counted("billto", "k7billto.dta", shape_of<BillTo>(), count_header(BillTo::kLength)));
  Family header = plain("header", "bwheader.dta", shape_of<StatementText>());
  // Set after construction, as plain takes no hook.
  header.complete = statement_text_length;
  f.push_back(std::move(header));
  // No shape is given: the whole file counts as one record, so both shapes stay default.
  f.push_back({"tkpr", "bwtkpr.dta", HeaderKind::WholeFile});
  f.push_back(plain("trust-master", "m9mstr.dta", shape_of<TrustMaster>()));
  f.push_back(index("trust-key", "m9mstr.key", Enc::D, false));
  f.push_back(plain("trust-tr", "m9chkdep.dta", shape_of<TrustTransaction>()));
  f.push_back(plain("export", "vend_rd4.dta", shape_of<ExportRecord>(blank_export().raw)));
  return f;
}

const std::vector<Family>& registry() {
  // Built on the first call and never changed afterwards, which keeps the pointers from
  // find_family valid until the program ends.
  static const std::vector<Family> families = build_registry();
  return families;
}

}  // namespace

const RecordShape& Family::shape_to_dump(long long rec, const Record& record) const {
  // Families without a second view have a null is_other. The header record is left out because its
  // bytes are a counter, not an entry to classify.
  if (is_other && rec >= first_data_record() && is_other(record)) return other;
  return shape_for(rec);
}

const RecordShape& Family::shape_to_load(long long rec, const Json& given) const {
  // One name that only the second view has is enough to choose it. Names both views share, or
  // neither knows, decide nothing, so a line holding just those is loaded in the data shape.
  if (is_other && rec >= first_data_record())
    for (const auto& [key, value] : given.items())
      if (!data.field(key) && other.field(key)) return other;
  return shape_for(rec);
}

std::string directory_prefix(const std::string& dir) {
  // The empty test has to come first, since back() on an empty string is undefined. "/books"
  // becomes "/books/", and "/books/" stays as it is.
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The match is exact, including case.
const Family* find_family(std::string_view name) {
  for (const auto& f : registry())
    if (f.name == name) return &f;
  return nullptr;
}

std::vector<std::string> family_names() {
  std::vector<std::string> names;
  for (const auto& f : registry()) names.push_back(f.name);
  return names;
}

}  // namespace bw
