// Comma-separated values as spreadsheets and time trackers export them, read strictly.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw {

struct CsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A row with its number in the file, counted from 1 (a header row is row 1), as a
// spreadsheet numbers it.
struct CsvRow {
  long long number = 0;
  std::vector<std::string> fields;
};

// Fields are separated by commas; a field in double quotes may hold commas, line breaks and
// doubled quotes (""). Lines end in LF or CR LF; a byte-order mark before the first row and
// rows with nothing on them are passed over. A quote inside a field that does not begin
// with one, anything but a comma or the line end after a closing quote, and a quote left
// open at the end of the file raise CsvError naming the row.
std::vector<CsvRow> read_csv(std::istream& in);

}  // namespace bw
