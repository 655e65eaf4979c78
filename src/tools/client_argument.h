// A client number as the data tool takes it on a command line or in an imported file.
#pragma once

#include <string>

#include "data/client_number.h"

namespace bw {

// As stored (104001) or as typed with the matter after the point (104.001); more matter
// digits than the format has would round to some other matter, so they are refused, like
// anything that is not a number (std::invalid_argument saying why).
ClientNumber client_number_argument(const std::string& text, ClientNumberFormat format);

}  // namespace bw
