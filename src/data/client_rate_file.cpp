// Special-rate layout, the binary search for a client's record, and clearing its slots.
#include "data/client_rate_file.h"

#include <utility>

namespace bw {

namespace {

// Describes the fixed-length special-rate record field by field, finds a client's record by binary
// search and blanks its slots. Positions count data records from 1, so each file access adds 1 to
// pass the header record. The search depends on the records staying in ascending client number,
// and clearing changes a record in place without moving it.
template <std::size_t K>
std::string& code_at(SpecialRates& r, int) { return r.slot_code[K]; }
template <std::size_t K>
double& rate_at(SpecialRates& r, int) { return r.slot_rate[K]; }

template <std::size_t... K>
std::vector<FieldSpec<SpecialRates>> slot_fields(std::index_sequence<K...>) {
  // Static because the fields keep c_str() pointers into these strings, and the layout that holds
  // the fields lives on after this call.
  static const std::array<std::string, SpecialRates::kSlots> code_names{("slot_code_" + std::to_string(K + 1))...};
  static const std::array<std::string, SpecialRates::kSlots> rate_names{("slot_rate_" + std::to_string(K + 1))...};
  std::vector<FieldSpec<SpecialRates>> fields;
  auto add = [&](std::size_t k, std::string& (*code)(SpecialRates&, int), double& (*rate)(SpecialRates&, int)) {
    // Slot 0 has its code at 8 and its rate at 11; slot 23 starts at 169 and ends at 176, the
    // record length.
    int offset = 8 + 7 * static_cast<int>(k);
    fields.push_back({code_names[k].c_str(), offset, 3, Enc::T, 1, code, nullptr});
    fields.push_back({rate_names[k].c_str(), offset + 3, 4, Enc::S, 1, nullptr, rate});
  };
  (add(K, &code_at<K>, &rate_at<K>), ...);
  return fields;
}

}  // namespace

const Layout<SpecialRates>& SpecialRates::layout() {
  static const Layout<SpecialRates> layout = [] {
    Layout<SpecialRates> l{kLength, {BW_NUMBER(SpecialRates, client_no, 0, 8, Enc::D)}};
    for (auto& f : slot_fields(std::make_index_sequence<kSlots>{})) l.fields.push_back(f);
    return l;
  }();
  return layout;
}

long long find_special_rates(const RecordFile& file, double client_no) {
  auto number_at = [&](long long position) { return decode<SpecialRates>(file.read(position + 1)).client_no; };
  // A header count of 0 leaves the range empty, so the search returns 0 without reading a data
  // record.
  long long lo = 1, hi = header_count(file);
  while (lo <= hi) {
    long long mid = (lo + hi) / 2;
    double number = number_at(mid);
    if (number > client_no)
      hi = mid - 1;
    else if (number < client_no)
      lo = mid + 1;
    else
      return mid;
  }
  return 0;
}

bool clear_special_rates(RecordFile& file, double client_no) {
  long long position = find_special_rates(file, client_no);
  if (position == 0) return false;
  // Decoding the stored record first keeps its client number, so the blanked record still sorts in
  // the same place.
  auto rates = decode<SpecialRates>(file.read(position + 1));
  rates.slot_code.fill("   ");
  rates.slot_rate.fill(0);
  Record out = encode(rates);
  // A zero single is four zero bytes, whatever bytes the slot held before.
  for (int k = 0; k < SpecialRates::kSlots; ++k) out.put_single(8 + 7 * k + 3, 0);
  file.write(position + 1, out);
  return true;
}

}  // namespace bw
