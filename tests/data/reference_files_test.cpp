// Code descriptions, timekeeper and category reads, special rates, bill-to appends, and the
// statement texts and default timekeeper of the installation directory.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "data/billto_file.h"
#include "data/code_files.h"
#include "data/io_error.h"
#include "data/client_rate_file.h"
#include "data/statement_texts.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

TEST(CodeFiles, CodeDescriptionIsTheFirstLineThenItsContinuations) {
  test::TempDir dir;
  RecordFile tcode(dir.file("k7tcode.dta"), TransactionCode::kLength);
  RecordFile tcdesc(dir.file("k7tcdesc.dta"), CodeContinuation::kLength);
  auto put_code = [&](long long n, const std::string& text, double continuation) {
    // Decoding a fresh record gives the fields not under test a starting value, so only the text
    // and the link need setting.
    TransactionCode code = decode<TransactionCode>(Record(TransactionCode::kLength));
    code.description = text;
    code.first_continuation = continuation;
    tcode.write(n, encode(code));
  };
  auto put_continuation = [&](long long n, const std::string& text, double next) {
    CodeContinuation line = decode<CodeContinuation>(Record(CodeContinuation::kLength));
    line.text = text;
    line.next_continuation = next;
    tcdesc.write(n, encode(line));
  };
  // The record number is the code number. All twelve are written first, then record 3 is replaced
  // by one that has a continuation.
  for (long long n = 1; n <= 12; ++n) put_code(n, "CODE " + std::to_string(n), 0);
  // Code 3 links to continuation 2, which links to 1, where link 0 ends the chain. The order is
  // the reverse of the file's, so reading the lines in file order would give the wrong text.
  put_code(3, "LETTER TO", 2);
  put_continuation(1, "AND OTHERS", 0);
  put_continuation(2, "OPPOSING COUNSEL", 1);

  auto twelve = read_code_description(tcode, tcdesc, 12);
  ASSERT_EQ(twelve.size(), 1u);
  // Seven characters and 43 blanks make 50: a line comes back at its full stored width, not
  // trimmed.
  EXPECT_EQ(twelve[0], "CODE 12" + std::string(43, ' '));
  auto three = read_code_description(tcode, tcdesc, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1].substr(0, 16), "OPPOSING COUNSEL");
  EXPECT_EQ(three[2].substr(0, 10), "AND OTHERS");

  put_continuation(1, "AND OTHERS", 2);  // a loop in the continuation chain
  EXPECT_THROW(read_code_description(tcode, tcdesc, 3), IoError);
}

TEST(CodeFiles, TimekeeperCategoryAndLevelReads) {
  test::TempDir dir;
  RecordFile empl(dir.file("k7empl.dta"), Timekeeper::kLength);
  // The '#' filler marks the bytes the reads should not touch; if an offset or width were wrong,
  // it would appear in a name or in the initials.
  Record tk(Timekeeper::kLength, '#');
  // Twenty characters of name and three of initials, which is why the expected name keeps its
  // trailing blanks.
  tk.put_text(0, 23, "JONES/ANN           AJ ");
  tk.put_text(59, 1, "4");
  empl.write(2, tk);
  // The same buffer is reused, so record 1 differs from record 2 only in its first character. That
  // asterisk alone makes marks_unused true.
  tk.put_text(0, 1, "*");
  empl.write(1, tk);
  EXPECT_EQ(timekeeper_name(empl, 2), "JONES/ANN           ");
  EXPECT_EQ(timekeeper_initials(empl, 2), "AJ ");
  EXPECT_EQ(timekeeper_level(empl, 2), 4);
  EXPECT_TRUE(marks_unused(timekeeper_name(empl, 1)));
  EXPECT_FALSE(marks_unused(timekeeper_name(empl, 2)));
  // The file ends after record 2, so a number past the end is an error, not an empty name.
  EXPECT_THROW(timekeeper_name(empl, 3), IoError);

  RecordFile cat(dir.file("k7cat.dta"), Category::kLength);
  RecordFile level(dir.file("k7level.dta"), LevelName::kLength);
  cat.write(1, Record(Category::kLength));
  cat.write(2, [] { Record r(Category::kLength); r.put_text(0, 30, "LITIGATION"); return r; }());
  level.write(9, [] { Record r(LevelName::kLength); r.put_text(0, 20, "PARTNER"); return r; }());
  EXPECT_EQ(category_name(cat, 2), "LITIGATION" + std::string(20, ' '));
  EXPECT_EQ(level_name(level, 9), "PARTNER" + std::string(13, ' '));
}

// A rates file with the clients' records in ascending order and every slot filled.
void write_rates(RecordFile& f, std::initializer_list<double> clients, long long header) {
  // Record 1 is the header, so the first client goes to record 2. The header is written last, with
  // a count that the caller may set apart from the number of clients.
  long long rec = 2;
  for (double client : clients) {
    Record r(SpecialRates::kLength, 0);
    r.put_double(0, client);
    // A slot takes seven bytes, three of code and four of rate: slot 0 has its code at 8 and its
    // rate at 11, slot 1 at 15 and 18. No slot is left blank, so one that clearing misses is
    // noticed.
    for (int k = 0; k < SpecialRates::kSlots; ++k) {
      r.put_text(8 + 7 * k, 3, "R" + std::to_string(k % 10) + "X");
      r.put_single(11 + 7 * k, 1500 + k);
    }
    f.write(rec++, r);
  }
  Record h(SpecialRates::kLength, ' ');
  h.put_counter(0, header);
  f.write(1, h);
}

TEST(SpecialRates, ClearingFindsTheClientAndBlanksEverySlot) {
  test::TempDir dir;
  // Each of the five clients is cleared in a file of its own, so the search is tried at the first,
  // the last and every middle position.
  for (double client : {100.0, 200.0, 300.0, 400.0, 500.0}) {
    RecordFile f(dir.file("k7clrate" + std::to_string(static_cast<int>(client)) + ".dta"), SpecialRates::kLength);
    write_rates(f, {100, 200, 300, 400, 500}, 5);
    std::vector<Record> before;
    for (long long rec = 1; rec <= 6; ++rec) before.push_back(f.read(rec));
    // Client 300 gives 300 / 100 + 1 = 4, as the header takes record 1.
    long long rec = static_cast<long long>(client / 100) + 1;
    EXPECT_TRUE(clear_special_rates(f, client)) << client;
    Record cleared = f.read(rec);
    // The client number stays, so the record keeps its place in the ascending order.
    EXPECT_EQ(cleared.get_double(0), client);
    for (int k = 0; k < SpecialRates::kSlots; ++k) {
      EXPECT_EQ(cleared.get_text(8 + 7 * k, 3), "   ") << k;
      // The rate is compared as four raw zero bytes, from 11 + 7k up to but not including 15 + 7k.
      EXPECT_EQ(std::vector<std::uint8_t>(cleared.data() + 11 + 7 * k, cleared.data() + 15 + 7 * k),
                std::vector<std::uint8_t>(4, 0))
          << k;
    }
    for (long long other = 1; other <= 6; ++other)
      if (other != rec) {
        EXPECT_EQ(f.read(other), before[static_cast<std::size_t>(other - 1)]) << other;
      }
  }
}

TEST(SpecialRates, AClientWithoutARecordOrRatesNotInUseChangeNothing) {
  test::TempDir dir;
  // The first four cases look for a client between two records, below the first, above the last,
  // and below a lone one. In the fifth the client does have a record, but the header count of 0
  // rules it out.
  struct Case {
    std::initializer_list<double> clients;
    long long header;
    double client;
  } cases[] = {
      {{100, 200, 300}, 3, 250}, {{100, 200, 300}, 3, 50}, {{100, 200, 300}, 3, 350},
      {{100}, 1, 99},            {{100, 200}, 0, 100},   // count 0: special rates not in use
  };
  int n = 0;
  for (const auto& c : cases) {
    RecordFile f(dir.file("k7clrate" + std::to_string(n++) + ".dta"), SpecialRates::kLength);
    write_rates(f, c.clients, c.header);
    std::vector<Record> before;
    // The loop goes by the file's length and not by the header, whose count is 0 in the last case
    // although records are there.
    for (long long rec = 1; rec <= f.count_from_length(); ++rec) before.push_back(f.read(rec));
    EXPECT_FALSE(clear_special_rates(f, c.client)) << c.client;
    for (long long rec = 1; rec <= f.count_from_length(); ++rec)
      EXPECT_EQ(f.read(rec), before[static_cast<std::size_t>(rec - 1)]) << c.client << " record " << rec;
  }
  // Nothing has been written, so there is not even a header. The call must return false and must
  // not create one.
  RecordFile empty(dir.file("k7clrate.dta"), SpecialRates::kLength);
  EXPECT_FALSE(clear_special_rates(empty, 100));
  EXPECT_EQ(empty.length(), 0);
}

TEST(BillTo, AppendWritesAfterTheCountAndLinksTheClient) {
  test::TempDir dir;
  RecordFile f(dir.file("k7billto.dta"), BillTo::kLength);
  Client client = new_client_record(42, "", "010126");
  BillTo billto = decode<BillTo>(Record(BillTo::kLength));
  billto.client_no = 42;
  billto.billto_line[0] = "ACME CORP";
  billto.billto_line[4] = "ATTN: ACCOUNTS";
  // In an empty file the header takes record 1, so the first bill-to lands in record 2 while the
  // count becomes 1.
  EXPECT_EQ(append_billto(f, billto, client), 2);
  EXPECT_EQ(client.billto_rec, 2);
  EXPECT_EQ(f.read(1).get_text(0, BillTo::kLength), "       1" + std::string(175, ' '));
  Record r = f.read(2);
  EXPECT_EQ(r.get_double(0), 42);
  EXPECT_EQ(r.get_text(8, 35), "ACME CORP" + std::string(26, ' '));
  EXPECT_EQ(r.get_text(148, 35), "ATTN: ACCOUNTS" + std::string(21, ' '));

  // Another station appended meanwhile: the count is read again, and the header keeps
  // what else it holds.
  Record header = f.read(1);
  // With a count of 3 the last bill-to is record 4, so the next goes to 5 and the count becomes 4.
  // A count remembered from the first append would give record 3.
  header.put_counter(0, 3);
  header.put_text(100, 5, "OTHER");
  f.write(1, header);
  Client second = new_client_record(43, "", "010126");
  EXPECT_EQ(append_billto(f, billto, second), 5);
  EXPECT_EQ(second.billto_rec, 5);
  EXPECT_EQ(f.read(1).get_text(0, 8), "       4");
  EXPECT_EQ(f.read(1).get_text(100, 5), "OTHER");
}

void write_file(const std::string& path, const std::string& bytes) {
  // Binary mode keeps "\r\n" as it stands, and opening the stream empties an existing file, so a
  // later call leaves nothing of the earlier text.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string header_record(const std::string& text, const std::string& length) {
  Record r(StatementText::kLength);
  r.put_text(0, 60, text);
  r.put_text(60, 2, length);
  return r.get_text(0, StatementText::kLength);
}

TEST(StatementTexts, ValuesAreCutToTheirStoredLength) {
  test::TempDir dir;
  std::string file;
  for (int n = 1; n <= 20; ++n) file += header_record("", "00");
  auto set = [&](int n, const std::string& text, const std::string& length) {
    // Record n starts at (n - 1) * 62, so record 18 starts at 1054. The replacement has the same
    // length, which keeps the other records in place.
    file.replace(static_cast<std::size_t>((n - 1) * 62), 62, header_record(text, length));
  };
  set(1, "YES", "01");
  set(2, "SMITH & JONES, ATTORNEYS AT LAW", "13");
  set(3, "IGNORED", "  ");       // a blank length
  set(4, "ABC", " 2");           // read tolerantly
  set(5, std::string(60, 'X'), "99");  // never more than the text holds
  set(6, "", "  ");              // a blank record
  set(17, "CONTACT:", "08");
  set(18, "DRAFT COPY", "05");   // the draft label takes one more character
  set(19, "", "00");
  const std::string path = dir.file("bwheader.dta");
  write_file(path, file);
  auto values = read_statement_texts(path);
  ASSERT_EQ(values.size(), 20u);
  // Results count from 0 and records from 1, so values[0] is record 1, here "YES" cut to one
  // character.
  EXPECT_EQ(values[0], "Y");
  EXPECT_EQ(values[1], "SMITH & JONES");
  EXPECT_EQ(values[2], "");
  EXPECT_EQ(values[3], "AB");
  EXPECT_EQ(values[4], std::string(60, 'X'));
  EXPECT_EQ(values[5], "");
  EXPECT_EQ(values[16], "CONTACT:");
  // The stored length is 5, and with the one extra character the result is six long: "DRAFT" and
  // the blank after it.
  EXPECT_EQ(values[17], "DRAFT ");
  EXPECT_EQ(values[18], "");

  set(18, "DRAFT COPY", "00");
  write_file(path, file);
  EXPECT_EQ(read_statement_texts(path)[17], "D");  // length 0 still keeps one character
  set(18, "  ", "00");
  write_file(path, file);
  EXPECT_EQ(read_statement_texts(path)[17], " ");
}

TEST(StatementTexts, AMissingFileIsAnErrorAndIsNotCreated) {
  test::TempDir dir;
  const std::string path = dir.file("bwheader.dta");
  // The error is caught by hand because its code matters too; EXPECT_THROW would check only the
  // type.
  try {
    read_statement_texts(path);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, ENOENT);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(StatementTexts, DefaultTimekeeperFromTheWholeFile) {
  test::TempDir dir;
  const std::string path = dir.file("bwtkpr.dta");
  // Unlike the statement texts, a missing file is no error here: the answer is 0, and the file is
  // still not created.
  EXPECT_EQ(default_timekeeper(path, 5), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // With 5 as the upper limit only 1 to 5 are accepted: 2.6 is rounded to 3, while 6, 0, -1, an
  // empty file and plain text all give 0.
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"3", 3}, {"  5\r\n", 5}, {"2.6", 3}, {"6", 0}, {"0", 0}, {"", 0}, {"ABC", 0}, {"-1", 0}};
  for (const auto& c : cases) {
    write_file(path, c.text);
    EXPECT_EQ(default_timekeeper(path, 5), c.expected) << '"' << c.text << '"';
  }
}

TEST(StatementTexts, ADefaultTimekeeperFileTooLargeToReadIsRefused) {
  // 4 GiB and 16 bytes (a sparse file): as an int the length would be 16.
  test::TempDir dir;
  const std::string path = dir.file("bwtkpr.dta");
  // The file has to exist before resize_file can extend it; the added bytes read as zeros.
  write_file(path, "3");
  std::filesystem::resize_file(path, (4ull << 30) + 16);
  try {
    default_timekeeper(path, 5);
    ADD_FAILURE() << "read";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, EFBIG) << e.what();
  }
}

}  // namespace
}  // namespace bw
