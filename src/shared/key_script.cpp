// Key scripts: the keys a program is given in place of a keyboard (--keys FILE).
#include "shared/key_script.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "shared/cp437.h"

namespace bw {
namespace {

// Turns the text of a key script into the list of keys it stands for. The parser walks the text
// once, keeping line and column for its errors, and looks up names in braces in this table or
// takes them as Ctrl letters. Other characters become their code page 437 byte. A key holds a
// character code and a scan code, and the keys given here by scan code have character code 0.
// Reading from a file adds only the file's name to the errors.
constexpr std::pair<std::string_view, Key> kNamedKeys[] = {
    {"Enter", {13, 0}},       {"Esc", {27, 0}},          {"Bksp", {8, 0}},          {"Tab", {9, 0}},
    {"F1", {0, scan::F1}},    {"F2", {0, scan::F2}},     {"F3", {0, scan::F3}},     {"F4", {0, scan::F4}},
    {"F5", {0, scan::F5}},    {"F6", {0, scan::F6}},     {"F7", {0, scan::F7}},     {"F8", {0, scan::F8}},
    {"F9", {0, scan::F9}},    {"F10", {0, scan::F10}},   {"PgUp", {0, scan::PgUp}}, {"PgDn", {0, scan::PgDn}},
    {"Up", {0, scan::Up}},    {"Down", {0, scan::Down}}, {"Left", {0, scan::Left}}, {"Right", {0, scan::Right}},
    {"Home", {0, scan::Home}}, {"End", {0, scan::End}},  {"Ins", {0, scan::Ins}},   {"Del", {0, scan::Del}},
    {"CtrlLeft", {0, scan::CtrlLeft}}, {"CtrlRight", {0, scan::CtrlRight}},
};

std::optional<Key> named_key(std::string_view name) {
  for (const auto& [key_name, key] : kNamedKeys)
    if (name == key_name) return key;
  // Control letters get the codes 1 to 26: Ctrl-A is 1 and Ctrl-Z is 26. Names are matched with
  // their case, so "Ctrl-a" is unknown.
  if (name.size() == 6 && name.starts_with("Ctrl-") && name[5] >= 'A' && name[5] <= 'Z')
    return Key{name[5] - 'A' + 1, 0};
  return std::nullopt;
}

}  // namespace

KeyScriptError::KeyScriptError(int line, int column, const std::string& reason, const std::string& source)
    : std::runtime_error(fmt::format("{}line {}, column {}: {}", source.empty() ? "key script " : source + ": ",
                                     line, column, reason)),
      line_(line),
      column_(column),
      reason_(reason) {}

std::vector<ScriptKey> parse_key_script(std::string_view script) {
  std::vector<ScriptKey> keys;
  // Stays set until a key is added, so line breaks or {Wait} may stand between {Ahead} and its
  // key.
  bool ahead = false;
  int line = 1, column = 1;
  auto add = [&](Key key) {
    keys.push_back({key, ahead});
    ahead = false;
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    const char c = script[pos];
    if (c == '\n') {
      ++line, column = 1, ++pos;
      continue;
    }
    // The column is not advanced, so positions are the same with either kind of line ending.
    if (c == '\r') {
      ++pos;
      continue;
    }
    // Must be tested before the single brace, which would take the second one as the start of a
    // name.
    if (c == '{' && pos + 1 < script.size() && script[pos + 1] == '{') {
      add({'{', 0});
      pos += 2, column += 2;
      continue;
    }
    if (c == '{') {
      // The search stops at a line break as well, so an unclosed brace is reported where it opens
      // instead of swallowing later lines.
      const auto close = script.find_first_of("}\n", pos);
      if (close == std::string_view::npos || script[close] != '}')
        throw KeyScriptError(line, column, "a key name in braces is not closed with \"}\"");
      const auto name = script.substr(pos + 1, close - pos - 1);
      if (name == "Ahead") {
        if (ahead) throw KeyScriptError(line, column, "{Ahead} is given twice for one key");
        ahead = true;
      } else if (name != "Wait") {
        const auto key = named_key(name);
        if (!key) throw KeyScriptError(line, column, fmt::format("unknown key name {{{}}}", name));
        add(*key);
      }
      // For "{F3}" at position 0 the closing brace is at 3, so the column grows by 4 and reading
      // goes on at 4.
      column += static_cast<int>(close - pos + 1);
      pos = close + 1;
      continue;
    }
    // Decoding moves `pos` past the whole character, so the column counts characters and not
    // bytes.
    const auto character = next_utf8(script, pos);
    if (!character) throw KeyScriptError(line, column, "the text is not valid UTF-8");
    const auto byte = *character < 0x80 ? static_cast<unsigned char>(*character) : unicode_to_cp437(*character);
    if (!byte) throw KeyScriptError(line, column, "the character has no key on the PC keyboard");
    add({*byte, 0});
    ++column;
  }
  if (ahead) throw KeyScriptError(line, column, "{Ahead} is not followed by a key");
  return keys;
}

std::vector<ScriptKey> read_key_script(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A folder opens as a stream too, and reads as an empty script.
  if (!in || !std::filesystem::is_regular_file(path))
    throw std::runtime_error(fmt::format("cannot read the key script {}", path));
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return parse_key_script(text.str());
  } catch (const KeyScriptError& e) {
    // Built anew from its parts, since the message of the caught error already begins with "key
    // script" in place of the path.
    throw KeyScriptError(e.line(), e.column(), e.reason(), path);
  }
}

}  // namespace bw
