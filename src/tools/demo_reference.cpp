// Demo reference files: timekeepers, levels, categories and transaction codes.
#include <functional>
#include <vector>

#include "data/code_files.h"
#include "tools/demo_parts.h"

namespace bw::demo {
namespace {

// Turns constant tables into the timekeeper, level, category and transaction code files, where
// record n stands for number n. write_named is the common path: it opens a new file, and for each
// number takes the family's blank record, lets a callback fill it and writes it. The settings fix
// the length of all but the level file, so a table may cover only part of the records. Further
// lines of a code's description go to a second file, linked by record number.
struct TimekeeperRow {
  const char* name;
  const char* initials;
  const char* level;
};
const TimekeeperRow kTimekeeperRows[kTimekeepers] = {
    {"HARRISON, MARGARET", "MH", "1"}, {"OKAFOR, DANIEL", "DO", "2"}, {"LINDQVIST, ERIK", "EL", "2"},
    {"PATEL, PRIYA", "PP", "3"},       {"BROOKS, SAMUEL", "SB", "4"},
};

// Level n is entry n - 1, so level "2" of a timekeeper is SENIOR ASSOCIATE. The level file is
// written with nine records, one for each entry.
const char* const kLevels[9] = {"PARTNER",   "SENIOR ASSOCIATE", "ASSOCIATE", "PARALEGAL", "LAW CLERK",
                                "*LEVEL 6", "*LEVEL 7",         "*LEVEL 8",  "*LEVEL 9"};

const char* const kCategories[] = {"LITIGATION",      "REAL ESTATE", "ESTATE PLANNING", "CORPORATE",
                                   "FAMILY LAW",      "EMPLOYMENT",  "BANKRUPTCY",      "MUNICIPAL"};

// The code is stored in the row because the numbers have gaps: 13 to 19, for example, have no row.
// The continuation lines are in printing order and may be none.
struct CodeRow {
  int code;
  const char* text;
  std::vector<const char*> continuation;
};
const CodeRow kCodes[] = {
    {1, "TELEPHONE CONFERENCE", {}},
    {2, "OFFICE CONFERENCE WITH CLIENT", {}},
    {3, "LEGAL RESEARCH", {}},
    {4, "DRAFTING OF DOCUMENTS", {}},
    {5, "COURT APPEARANCE", {"INCLUDING PREPARATION AND WAITING TIME"}},
    {6, "REVIEW OF CORRESPONDENCE", {}},
    {7, "DEPOSITION", {"ATTENDANCE AND REVIEW OF TRANSCRIPT", "*INTERNAL: BILL TRAVEL SEPARATELY"}},
    {8, "TRAVEL TIME", {}},
    {9, "NEGOTIATIONS WITH OPPOSING COUNSEL", {}},
    {10, "REVIEW AND ANALYSIS OF FILE", {}},
    {11, "PREPARATION FOR TRIAL", {}},
    {12, "CLOSING CONFERENCE", {}},
    {20, "PHOTOCOPIES", {}},
    {21, "POSTAGE", {}},
    {22, "COURT FILING FEES", {"PAID ON YOUR BEHALF"}},
    {23, "COURIER SERVICE", {}},
    {24, "LONG DISTANCE TELEPHONE", {}},
    {25, "SERVICE OF PROCESS", {}},
    {26, "RECORDING FEES", {}},
    {27, "TITLE SEARCH", {}},
    {40, "PAYMENT - THANK YOU", {}},
    {41, "RETAINER RECEIVED", {}},
    {42, "CREDIT", {}},
    {43, "COURTESY DISCOUNT", {}},
    {45, "FINANCE CHARGE", {}},
};

// R and the family name must describe the same layout, since the blank is decoded as R and the
// record length is R::kLength. A new blank for each number keeps one record's values out of the
// next.
template <class R>
void write_named(const std::string& path, const char* family, int records,
                 const std::function<void(int, R&)>& fill) {
  RecordFile file = fresh_file(path, R::kLength);
  for (int n = 1; n <= records; ++n) {
    R r = blank<R>(family);
    fill(n, r);
    file.write(n, encode(r));
  }
}

}  // namespace

void write_reference_files(const Installation& demo) {
  write_named<Timekeeper>(demo.files.empl, "empl", demo.settings.timekeepers, [](int n, Timekeeper& t) {
    // This test must come before the table lookups, which would otherwise read past the fifth row.
    // With ten timekeepers in the settings, records 6 to 10 get the placeholder name and keep
    // default initials and level.
    if (n > kTimekeepers) {
      t.name = "*NOT IN USE";
      return;
    }
    t.name = kTimekeeperRows[n - 1].name;
    t.initials = kTimekeeperRows[n - 1].initials;
    t.level = kTimekeeperRows[n - 1].level;
  });
  write_named<LevelName>(demo.files.level, "level", 9, [](int n, LevelName& l) { l.name = kLevels[n - 1]; });
  constexpr int kCategoriesInUse = sizeof(kCategories) / sizeof(kCategories[0]);
  write_named<Category>(demo.files.cat, "cat", demo.settings.categories, [](int n, Category& c) {
    c.name = n <= kCategoriesInUse ? kCategories[n - 1] : "*NOT IN USE";
  });

  // Opened before the codes because the callback below writes to it while the code file is being
  // filled. The count runs on across codes, so each line gets a record of its own.
  RecordFile tcdesc = fresh_file(demo.files.tcdesc, CodeContinuation::kLength);
  long long continuation_count = 0;
  write_named<TransactionCode>(demo.files.tcode, "tcode", demo.settings.transaction_codes,
                               [&](int n, TransactionCode& t) {
                                 // A number without a row leaves the loop with its record still
                                 // blank, and that blank is written, so later codes stay at their
                                 // own record numbers.
                                 for (const auto& row : kCodes) {
                                   if (row.code != n) continue;
                                   t.description = row.text;
                                   for (std::size_t i = 0; i < row.continuation.size(); ++i) {
                                     auto line = blank<CodeContinuation>("tcdesc");
                                     line.text = row.continuation[i];
                                     long long rec = ++continuation_count;
                                     // Code 5 has one line and takes record 1. Code 7 has two: it
                                     // points to record 2, record 2 points to 3, and record 3
                                     // keeps the default next value as the end of the chain.
                                     if (i == 0) t.first_continuation = static_cast<double>(rec);
                                     if (i + 1 < row.continuation.size()) line.next_continuation = static_cast<double>(rec + 1);
                                     tcdesc.write(rec, encode(line));
                                   }
                                 }
                               });
}

}  // namespace bw::demo
