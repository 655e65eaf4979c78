// Starting another program of the package in place of this one.
#pragma once

#include <string>
#include <vector>

namespace bw {

// The folder of the running executable; the programs of the package are installed together.
std::string program_directory();
// The full name of program `name` beside the running executable.
std::string program_path(const std::string& name);
// Whether program `name` is there and may be started.
bool program_installed(const std::string& name);

// Replaces this process with program `name` and the given arguments (no shell, no search
// path). Returns only when that failed, with the system's error number.
int replace_with_program(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace bw
