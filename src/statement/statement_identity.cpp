// The name line, city line and client-number text of a statement.
#include "statement/statement_identity.h"

#include "data/text.h"

namespace bw {

std::string statement_name_line(const std::string& name) {
  const auto slash = name.find('/');
  if (slash == std::string::npos) return trimmed_right(name);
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
  return digits.substr(1, 11 - m) + "-" + digits.substr(12 - m);
}

StatementIdentity statement_identity(const Client& client, ClientNumberFormat format) {
  StatementIdentity identity;
  identity.name_line = statement_name_line(client.name);
  identity.client_no_text = statement_client_no_text(client.client_no, format);
  identity.city_line = statement_city_line(client);
  return identity;
}

}  // namespace bw
