// Building and appending the companion export record of a client.
#include "data/export_file.h"

#include <algorithm>
#include <utility>

#include "data/record_file.h"
#include "data/text.h"

namespace bw {

// Builds a fixed-length text record from a client, appends it to the export file, and tells
// whether a change to a client touches exported data. export_record copies, strips and reformats
// the fields, and append_export_record writes the result after the last whole record.
// export_fields_differ compares encoded client records instead, so its byte ranges depend on the
// client layout and must move with it.
#define T(m, off, w) BW_TEXT(ExportRecord, m, off, w, Enc::T)

const Layout<ExportRecord>& ExportRecord::layout() {
  static const Layout<ExportRecord> layout{
      kLength,
      {
          T(mode, 0, 1), T(client_no, 1, 12), T(name, 13, 50), T(work_desc, 63, 50), T(addr1, 113, 35),
          T(addr2, 148, 35), T(addr3, 183, 35), T(city, 218, 20), T(state, 238, 3), T(zip, 241, 10),
          T(tk_primary, 251, 3), T(tk_secondary, 254, 3), T(tk_originating, 257, 3), T(category, 260, 3),
          T(contact, 263, 25), T(phone, 288, 13), T(misc1, 301, 35), T(misc2, 336, 35), T(misc3, 371, 35),
          T(date_opened, 406, 8), T(line_end, 414, 2),
      }};
  return layout;
}

#undef T

namespace {

// A contact or miscellaneous line loses the "*" that keeps it off statements.
std::string without_mark(const std::string& text) { return !text.empty() && text[0] == '*' ? text.substr(1) : text; }

// Fitting to 6 characters first keeps substr(4, 2) in range for a short date. The year 70 is the
// turning point: "070469" becomes "07042069" and "070470" becomes "07041970".
std::string with_century(const std::string& stored) {
  const std::string mmddyy = fit_left(stored, 6);
  const std::string yy = mmddyy.substr(4, 2);
  return mmddyy.substr(0, 4) + (parse_number(yy) < 70 ? "20" : "19") + yy;
}

}  // namespace

ExportRecord export_record(ExportMode mode, const Client& client, const std::string& typed_number,
                           const std::string& today) {
  ExportRecord r = decode<ExportRecord>(Record(ExportRecord::kLength));
  r.mode = std::string(1, static_cast<char>(mode));
  // Blanks are trimmed before aligning, since typed trailing blanks would otherwise push the
  // number away from the right edge. "1234" ends up in the last four of the 12 places.
  r.client_no = fit_right(trimmed(typed_number), 12);
  // Fields that go across as the client master holds them.
  const std::pair<std::string ExportRecord::*, const std::string Client::*> copied[] = {
      {&ExportRecord::name, &Client::name},           {&ExportRecord::work_desc, &Client::work_desc},
      {&ExportRecord::addr1, &Client::addr1},         {&ExportRecord::addr2, &Client::addr2},
      {&ExportRecord::addr3, &Client::addr3},         {&ExportRecord::city, &Client::city},
      {&ExportRecord::state, &Client::state},         {&ExportRecord::zip, &Client::zip},
      {&ExportRecord::tk_primary, &Client::tk_primary}, {&ExportRecord::tk_secondary, &Client::tk_secondary},
      {&ExportRecord::tk_originating, &Client::tk_originating}, {&ExportRecord::category, &Client::category},
      {&ExportRecord::phone, &Client::phone},
  };
  // Each pair names a target and a source member. A new field that goes across unchanged needs a
  // pair here, a place in the layout, and cover in the ranges of export_fields_differ.
  for (auto [to, from] : copied) r.*to = client.*from;
  r.contact = without_mark(client.contact);
  r.misc1 = without_mark(client.misc1);
  r.misc2 = without_mark(client.misc2);
  r.misc3 = without_mark(client.misc3);
  // A stored date such as "000000" parses as 0 and gives way to `today`, which gets its century in
  // the same way: "031524" is written as "03152024".
  r.date_opened = with_century(parse_number(client.date_opened) == 0 ? today : client.date_opened);
  r.line_end = "\r\n";
  // Encoding and decoding again cuts or pads each text to its width, so the caller sees the same
  // field texts that reach the file.
  return decode<ExportRecord>(encode(r));  // the fields as stored, with their padding
}

void append_export_record(const std::string& path, ExportMode mode, const Client& client,
                          const std::string& typed_number, const std::string& today) {
  RecordFile file(path, ExportRecord::kLength);
  // The division drops a remainder, so an incomplete record at the end is not counted: lengths of
  // 832 and 900 both give record 3, and an empty file gives record 1.
  file.write(file.length() / ExportRecord::kLength + 1, encode(export_record(mode, client, typed_number, today)));
  file.close();
}

bool export_fields_differ(const Client& before, const Client& after) {
  // Compared as stored, so padding does not count as a change: name 8-57, addresses to
  // date opened 66-401, the timekeepers 411-419, the category 429-431.
  const Record a = encode(before), b = encode(after);
  // Each pair is a start and an end one past the last byte compared. Bytes 402-410 and 420-428 lie
  // between the ranges, so a change there does not count.
  const std::pair<int, int> exported[] = {{8, 58}, {66, 402}, {411, 420}, {429, 432}};
  for (auto [from, to] : exported)
    if (!std::equal(a.data() + from, a.data() + to, b.data() + from)) return true;
  return false;
}

}  // namespace bw
