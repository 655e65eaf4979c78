// What the fuzz targets share: a scratch folder in memory and the input split into parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bw::fuzz {

// A private folder for the files a target writes, in memory where the system has a
// memory file system; removed when the target ends.
const std::string& scratch_folder();

// The input as text.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The bytes of a file ("" when it cannot be read).
std::string read_file(const std::string& path);

// The first line of the input (a family name, say) and the rest after it.
struct Named {
  std::string_view name;
  std::string_view rest;
};
Named split_name(std::string_view input);

}  // namespace bw::fuzz
