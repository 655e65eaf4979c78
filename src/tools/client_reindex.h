// bwdata reindex: both client indexes rebuilt as full indexes under the update lock.
#pragma once

#include <string>

namespace bw {

// Throws IoError when the chains are broken; nothing is written then. A rebuild that is
// interrupted leaves its journal, and the next start on the directory puts the indexes back.
void reindex_clients(const std::string& data_dir);

}  // namespace bw
