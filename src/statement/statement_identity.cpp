// The name line, city line and client-number text of a statement.
#include "statement/statement_identity.h"

#include <algorithm>
#include <filesystem>

#include "data/billto_file.h"
#include "data/record.h"
#include "data/text.h"

namespace bw {

// Builds the name, city and client-number texts that head a statement, and can readdress them to a
// bill-to party. statement_identity fills all three from the client record; address_to_bill_to
// then overwrites the name and city lines, so it has to run after it. The client-number text is
// also what client_group reads back.
std::string statement_name_line(const std::string& name) {
  const auto slash = name.find('/');
  if (slash == std::string::npos) return trimmed_right(name);
  // "DOE/JANE" becomes "JANE DOE"; only the first slash splits, so a later one stays in the front
  // part.
  return trimmed_right(trimmed_right(name.substr(slash + 1)) + " " + name.substr(0, slash));
}

std::string statement_city_line(const Client& client) {
  std::string line = is_blank(client.city) ? "" : trimmed_right(client.city) + ", ";
  return trimmed_right(line + client.state + " " + client.zip);
}

std::string statement_client_no_text(double client_no, ClientNumberFormat format) {
  const std::string digits = fit_right(ClientNumber(client_no).printed({format.width, 0}), 12);
  if (format.matter <= 0) return digits;
  const auto m = static_cast<std::size_t>(format.matter);
  // The first of the 12 characters is dropped to make room for the hyphen, which keeps the length
  // at 12. This needs at most 11 matter digits.
  return digits.substr(1, 11 - m) + "-" + digits.substr(12 - m);
}

StatementIdentity statement_identity(const Client& client, ClientNumberFormat format) {
  StatementIdentity identity;
  identity.name_line = statement_name_line(client.name);
  identity.client_no_text = statement_client_no_text(client.client_no, format);
  identity.city_line = statement_city_line(client);
  return identity;
}

double client_group(const std::string& client_no_text) {
  // "1-001" gives 1; without a hyphen the whole number is the group.
  return std::max(0.0, parse_number(std::string_view(client_no_text).substr(0, client_no_text.find('-'))));
}

bool bills_to_party(const Client& client, int copy_number) {
  if (client.billto_rec <= 0 || client.opt_bill_to == "N") return false;
  return client.opt_bill_to == "Y" || (client.opt_bill_to == "D" && copy_number == 1);
}

// Changes the caller's client as well as the identity, so the client's own address and contact are
// gone from that object afterwards.
void address_to_bill_to(const std::string& billto_path, StatementIdentity& statement, Client& client) {
  BillTo billto = decode<BillTo>(Record(BillTo::kLength));
  if (std::filesystem::exists(billto_path)) {
    const RecordFile file(billto_path, BillTo::kLength, Access::ReadOnly);
    // A record past the end reads as blank lines; a link that is no record number at all
    // (a fraction, the header) is a damaged file.
    if (client.billto_rec <= static_cast<double>(file.count_from_length()))
      billto = read_billto(file, billto_record(file, client));
  }
  statement.name_line = trimmed_right(billto.billto_line[0]);
  client.contact = std::string(25, ' ');
  client.addr1 = billto.billto_line[1];
  client.addr2 = billto.billto_line[2];
  client.addr3 = billto.billto_line[3];
  statement.city_line = trimmed_right(billto.billto_line[4]);
}

}  // namespace bw
