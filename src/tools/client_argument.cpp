// Client numbers given to the data tool.
#include "tools/client_argument.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "data/record.h"

namespace bw {

ClientNumber client_number_argument(const std::string& text, ClientNumberFormat format) {
  // find and rfind agree when there is no point or just one, so a second point is refused here, as
  // are signs and blanks.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos || text.find('.') != text.rfind('.'))
    throw std::invalid_argument("the client number \"" + text + "\" is not a number");
  // Without a point the digits are the stored number already: "104001" is taken whole, and the
  // format plays no part.
  if (text.find('.') == std::string::npos) return ClientNumber(parse_number(text));
  const std::optional<ClientNumber> typed = ClientNumber::parse(text, format);
  if (!typed)
    throw std::invalid_argument(
        fmt::format("the client number \"{}\" has more than {} matter digits", text, format.matter));
  return *typed;
}

}  // namespace bw
