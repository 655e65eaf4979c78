// Key scripts: the keys a program is given in place of a keyboard (--keys FILE).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/console.h"

namespace bw {

struct ScriptKey {
  Key key;
  // Typed ahead: the next key check (poll_key) sees it, not only the next wait.
  bool ahead = false;
  bool operator==(const ScriptKey&) const = default;
};

class KeyScriptError : public std::runtime_error {
 public:
  // `source` names the script file, when there is one.
  KeyScriptError(int line, int column, const std::string& reason, const std::string& source = "");
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  int column_;
  std::string reason_;
};

// Characters stand for themselves (UTF-8, shown in code page 437), line breaks are
// ignored, named keys stand in braces ({Enter}, {F3}, {Ctrl-A}, ...), "{{" is a brace,
// {Wait} is no key and {Ahead} marks the next key as typed ahead.
std::vector<ScriptKey> parse_key_script(std::string_view script);

// Reads and parses a key script file; errors name the file, line and column.
std::vector<ScriptKey> read_key_script(const std::string& path);

}  // namespace bw
