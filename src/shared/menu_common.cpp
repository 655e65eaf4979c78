// Reading and writing menu.toml and the hand-over block through one list of keys.
#include "shared/menu_common.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "data/io_error.h"
#include "data/print_spooler.h"
#include "data/output_file.h"
#include "shared/dates.h"

namespace bw {

// Moves the settings between a TOML file and a MenuCommon. One list, visit_keys, gives each key
// with its table, its member and its rule, and runs with either a Reader or a Writer, so the two
// classes must offer the same calls. Loading starts from a MenuCommon full of defaults, lets the
// Reader overwrite what the file gives, refuses what no key took, and then checks the rule that
// spans several values. Saving fills a table through the Writer and hands the finished text over
// in one call. A refused key or an unusable file surfaces as a SettingsError naming the file, the
// key and the reason.
SettingsError::SettingsError(std::string file_, std::string key_, std::string reason_)
    : std::runtime_error(key_.empty() ? fmt::format("{}: {}", file_, reason_)
                                      : fmt::format("{}: {}: {}", file_, key_, reason_)),
      file(std::move(file_)),
      key(std::move(key_)),
      reason(std::move(reason_)) {}

namespace {

// Returns the reason for a refusal, or an empty text when the format is accepted, which is the
// convention checked_text expects of its checks. The parse must be tested first, since the later
// tests dereference its result.
std::string number_format_problem(const std::string& text) {
  const std::optional<ClientNumberFormat> format = ClientNumberFormat::parse(text);
  if (!format)
    return fmt::format("must be the width, a point and the matter digits, such as \"7.3\" (found \"{}\")", text);
  // A client number is held in a double: 15 digits are exact.
  if (format->width < 1 || format->width > 15) return fmt::format("the width must be 1 to 15 (found \"{}\")", text);
  if (!format->in_range()) return fmt::format("matter digits must be fewer than the width (found \"{}\")", text);
  return {};
}

// The load of a hand-over block also calls this with an empty text, just to get the wording.
std::string date_problem(const std::string& text) {
  return is_calendar_date(text) ? std::string{} : fmt::format("must be a date MMDDYY (found \"{}\")", text);
}

// An empty table name stands for the top level: "firm" and "archive" give "[firm] archive", while
// "" and "today" give plain "today".
std::string key_label(const char* table, const char* key) {
  return *table ? fmt::format("[{}] {}", table, key) : std::string(key);
}

// Worded to complete messages of the form "must be ..., not ...".
std::string type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a fraction";
    case toml::node_type::boolean: return "true/false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
  }
}

// Takes the keys out of a parsed file, checks them and remembers which were seen, so
// that whatever is left over can be refused as unknown.
class Reader {
 public:
  // The root is held by reference and find returns pointers into it, so the parsed table must
  // outlive the reader. load declares it first for that reason.
  Reader(std::string file, const toml::table& root) : file_(std::move(file)), root_(root) {}

  // An absent key returns early and leaves the value alone, which is how the defaults of
  // MenuCommon survive. The exact read refuses 7.0 where 7 is wanted.
  void integer(const char* table, const char* key, int& value, int low, int high) {
    const toml::node* node = find(table, key);
    if (!node) return;
    const auto number = node->value_exact<int64_t>();
    if (!number) fail(table, key, "must be a whole number, not " + type_name(*node));
    // The comparison is made on the 64-bit number, before the cast to int. After the cast,
    // 4294967297 would have become 1 and passed.
    if (*number < low || *number > high) {
      fail(table, key, fmt::format("must be a whole number from {} to {} (found {})", low, high, *number));
    }
    value = static_cast<int>(*number);
  }

  void number(const char* table, const char* key, double& value) {
    const toml::node* node = find(table, key);
    if (!node) return;
    const auto number = node->value<double>();
    // The plain value read, unlike value_exact, converts, so a whole number such as 5 is accepted
    // as 5.0. The is_number test keeps other kinds of node out.
    if (!node->is_number() || !number) fail(table, key, "must be a number, not " + type_name(*node));
    // NaN would pass every range check below.
    if (!std::isfinite(*number)) fail(table, key, fmt::format("must be a finite number (found {})", *number));
    if (*number < 0) fail(table, key, fmt::format("must not be negative (found {})", *number));
    value = *number;
  }

  // Text for the screen or a file name: a NUL would cut a path short (every file name
  // would become the prefix before it), and no control character belongs in either.
  void text(const char* table, const char* key, std::string& value) {
    // Works on a copy that starts as the current value. With the key absent the default itself
    // goes through the check, and the member changes only when the check has passed.
    std::string found = value;
    codes(table, key, found);
    // The cast matters where char is signed: the bytes of an accented UTF-8 letter would be
    // negative there, and so count as below 0x20.
    const auto control = std::find_if(found.begin(), found.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // The position counts bytes from 1: a tab after "ab" is reported as character 9 at position 3.
    if (control != found.end())
      fail(table, key, fmt::format("must not hold a control character (found character {} at position {})",
                                   static_cast<int>(static_cast<unsigned char>(*control)), control - found.begin() + 1));
    value = found;
  }

  // Printer control strings: any characters, control characters included.
  void codes(const char* table, const char* key, std::string& value) {
    const toml::node* node = find(table, key);
    if (!node) return;
    const auto found = node->value_exact<std::string>();
    if (!found) fail(table, key, "must be text in quotes, not " + type_name(*node));
    value = *found;
  }

  // Text that the given check accepts (the check returns the reason when it refuses).
  template <class Check>
  void checked_text(const char* table, const char* key, std::string& value, Check check) {
    // The control character test in text comes before the given check. As the check also sees the
    // default when the key is absent, every default must satisfy its own rule or files without the
    // key could not be loaded.
    std::string found = value;
    text(table, key, found);
    if (const std::string problem = check(found); !problem.empty()) fail(table, key, problem);
    value = found;
  }

  void number_format(const char* table, const char* key, ClientNumberFormat& value) {
    std::string found = value.text();
    checked_text(table, key, found, number_format_problem);
    // The result can be dereferenced without a test, because number_format_problem has just parsed
    // the same text and refused it if that failed.
    value = *ClientNumberFormat::parse(found);
  }

  // The match is exact, so "y" or "Yes" is refused. Code that reads these members can compare with
  // the capital letter alone.
  void yes_no(const char* table, const char* key, std::string& value) {
    checked_text(table, key, value, [](const std::string& found) {
      return found == "Y" || found == "N" ? std::string{} : fmt::format("must be \"Y\" or \"N\" (found \"{}\")", found);
    });
  }

  void integers(const char* table, const char* key, std::span<int> values, int low, int high) {
    const toml::array& list = array_of(table, key, values.size());
    // An empty list here means that the key is absent. An empty list written in the file has
    // already been refused by array_of, since its size differs from that of the values.
    if (list.empty()) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto number = list[i].value_exact<int64_t>();
      if (!number || *number < low || *number > high) {
        fail(table, key, fmt::format("entry {} must be a whole number from {} to {}", i + 1, low, high));
      }
      // Entries are stored as they pass, so a refusal at entry 3 leaves the first two changed.
      // load throws its settings away in that case.
      values[i] = static_cast<int>(*number);
    }
  }

  template <std::size_t N>
  void fractions(const char* table, const char* key, std::array<double, N>& values) {
    const toml::array& list = array_of(table, key, N);
    if (list.empty()) return;
    for (std::size_t i = 0; i < N; ++i) {
      const auto number = list[i].value<double>();
      // Written as a negated range so that NaN, for which both comparisons are false, is refused
      // too. A rate of 6 % must be given as 0.06; a 6 fails.
      if (!list[i].is_number() || !number || !(*number >= 0 && *number < 1)) {
        fail(table, key, fmt::format("entry {} must be a fraction from 0 up to 1, such as 0.06 for 6 %", i + 1));
      }
      values[i] = *number;
    }
  }

  // A table of texts by whole number from 1 to `high`: `key = { 12 = "L120" }` or a
  // [table.key] of its own; each text as `rule` accepts it.
  template <class Rule>
  void numbered_texts(const char* table, const char* key, std::map<int, std::string>& values, int high, Rule rule) {
    const toml::node* node = find(table, key);
    if (!node) return;
    const toml::table* entries = node->as_table();
    if (!entries) fail(table, key, "must be a table of texts by number, such as { 12 = \"L120\" }");
    // The file's table replaces the current entries as a whole and is not merged with them. An
    // empty table therefore leaves no entries.
    values.clear();
    for (const auto& [name, node_of_entry] : *entries) {
      const toml::node& entry = node_of_entry;
      const std::string number(name.str());
      // At most three digits reach stoi, so it can neither throw nor overflow. Anything else
      // becomes 0 and is refused by the range test below: "12" gives 12, while "1000" and "-1"
      // give 0.
      const bool digits = !number.empty() && number.size() <= 3 && number.find_first_not_of("0123456789") == std::string::npos;
      const int n = digits ? std::stoi(number) : 0;
      if (n < 1 || n > high) fail(table, key, fmt::format("\"{}\" must be a number from 1 to {}", number, high));
      const auto text = entry.value_exact<std::string>();
      if (!text) fail(table, key, fmt::format("{} must be text in quotes, not {}", number, type_name(entry)));
      if (const std::string problem = rule(*text); !problem.empty()) fail(table, key, fmt::format("{} {}", number, problem));
      values[n] = *text;
    }
  }

  // Without this, a block lacking run_mode would quietly run with the default 0, since the reading
  // methods treat an absent key as no change.
  void require(const char* key) {
    if (!root_.contains(key)) fail("", key, "is missing; the hand-over block must give it");
  }

  // Refuses what no key of the list took.
  void finish() const {
    // Must run after visit_keys, which fills seen_ and tables_ through find; earlier, every key
    // would look unknown.
    for (const auto& [name, node] : root_) {
      const std::string key(name.str());
      // Only tables that the list knows are searched one level down. A misspelt "archve" under
      // [firm] is looked up as "firm.archve" and refused. The entries of a nested table such as
      // ledes.task_codes are not visited here, because numbered_texts has checked them.
      if (const toml::table* table = node.as_table(); table && tables_.count(key)) {
        for (const auto& [inner, unused] : *table) {
          if (!seen_.count(key + "." + std::string(inner.str()))) {
            fail(key.c_str(), std::string(inner.str()).c_str(), "is not a known setting");
          }
        }
      } else if (!seen_.count("." + key)) {
        fail("", key.c_str(), node.is_table() ? "is not a known table" : "is not a known setting");
      }
    }
  }

 private:
  const toml::node* find(const char* table, const char* key) {
    const toml::table* holder = &root_;
    if (*table) {
      // Noted before the lookup, so that finish can tell a known table from an unknown one.
      tables_.insert(table);
      const toml::node* node = root_.get(table);
      if (!node) return nullptr;
      holder = node->as_table();
      if (!holder) fail("", table, "must be a table [" + std::string(table) + "]");
    }
    // The key counts as seen whether or not the file holds it. A top-level key is stored with a
    // leading point, as ".station", the form finish looks for.
    seen_.insert(std::string(table) + "." + key);
    return holder->get(key);
  }

  // The list under the key, which must hold exactly `size` entries; empty when absent.
  const toml::array& array_of(const char* table, const char* key, std::size_t size) {
    // Static because a reference to it is returned and must stay valid after the call.
    static const toml::array none;
    const toml::node* node = find(table, key);
    if (!node) return none;
    const toml::array* list = node->as_array();
    if (!list) fail(table, key, "must be a list [ ... ], not " + type_name(*node));
    if (list->size() != size) {
      fail(table, key, fmt::format("must hold {} entries (found {})", size, list->size()));
    }
    return *list;
  }

  // Because this never returns, callers may dereference a value right after the test that calls
  // it, without an else branch.
  [[noreturn]] void fail(const char* table, const char* key, const std::string& reason) const {
    throw SettingsError(file_, key_label(table, key), reason);
  }

  std::string file_;
  const toml::table& root_;
  std::set<std::string> seen_;    // "table.key", with an empty table for the top level
  std::set<std::string> tables_;  // tables the list knows
};

// Puts every key into a table in the same order the reader takes them.
class Writer {
 public:
  // The limits are taken and ignored so that visit_keys can make the same call on both classes. No
  // rule is applied on saving; a value outside its range is refused only when the file is loaded.
  void integer(const char* table, const char* key, int value, int, int) { put(table, key, int64_t{value}); }
  void number(const char* table, const char* key, double value) { put(table, key, value); }
  void text(const char* table, const char* key, const std::string& value) { put(table, key, value); }
  void codes(const char* table, const char* key, const std::string& value) { put(table, key, value); }
  template <class Check>
  void checked_text(const char* table, const char* key, const std::string& value, Check) {
    put(table, key, value);
  }
  void yes_no(const char* table, const char* key, const std::string& value) { put(table, key, value); }
  void number_format(const char* table, const char* key, const ClientNumberFormat& value) {
    put(table, key, value.text());
  }
  void integers(const char* table, const char* key, std::span<const int> values, int, int) {
    toml::array list;
    for (int value : values) list.push_back(int64_t{value});
    put(table, key, std::move(list));
  }
  template <std::size_t N>
  void fractions(const char* table, const char* key, const std::array<double, N>& values) {
    toml::array list;
    for (double value : values) list.push_back(value);
    put(table, key, std::move(list));
  }

  // Numbers become keys as plain decimal text, 12 as "12", which the reader turns back into 12. An
  // empty map is written as an empty table, and this loads as an empty map again.
  template <class Rule>
  void numbered_texts(const char* table, const char* key, const std::map<int, std::string>& values, int, Rule) {
    toml::table entries;
    for (const auto& [number, text] : values) entries.insert(std::to_string(number), text);
    put(table, key, std::move(entries));
  }

  const toml::table& root() const { return root_; }

 private:
  template <class T>
  void put(const char* table, const char* key, T value) {
    toml::table* holder = &root_;
    if (*table) {
      // The table is created when its first key arrives. Fetching it as a table cannot yield null
      // as long as no top-level key in visit_keys shares its name with a table.
      if (!root_.contains(table)) root_.insert(table, toml::table{});
      holder = root_.get(table)->as_table();
    }
    holder->insert_or_assign(key, std::move(value));
  }

  toml::table root_;
};

// Only a named queue is examined. A device that names no queue passes, and so does an empty queue
// name, which stands for the default queue.
std::string printer_device_rule(const std::string& found) {
  const std::optional<std::string> queue = spooler_queue(found);
  if (!queue || queue->empty() || is_plain_queue_name(*queue)) return {};
  return fmt::format("\"{}\" is not a plain queue name: letters, digits, \"_\", \"-\" and \".\", "
                     "starting with a letter or digit",
                     *queue);
}

// Asks page_size_named rather than listing the names again, so the rule and the later lookup
// cannot disagree. The test is whether a size was found, not which one.
std::string page_size_rule(const std::string& found) {
  return page_size_named(found) ? std::string{} : fmt::format("must be \"Letter\" or \"A4\" (found \"{}\")", found);
}

// A code of the e-billing export: it goes into a field of its own, so it must hold
// something, fit the field, and not hold the field separator "|" or the line end "[]".
auto ledes_code_rule(std::size_t longest) {
  // The limit is captured by value because the returned rule is used after this call has ended.
  // Lengths are counted in bytes, so an accented letter in UTF-8 uses up more than one.
  return [longest](const std::string& found) {
    if (found.empty()) return std::string("must not be empty");
    if (found.size() > longest) return fmt::format("must be at most {} characters (found \"{}\")", longest, found);
    for (const char c : found)
      if (c == '|' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 32)
        return fmt::format("must not hold \"|\", \"[\", \"]\" or control characters (found \"{}\")", found);
    return std::string{};
  };
}

// Blanks count as content: a text of one space passes.
std::string not_empty_rule(const std::string& found) {
  return found.empty() ? "must not be empty" : std::string{};
}

// Every key of the settings, with its rule. `M` is MenuCommon or const MenuCommon.
template <class V, class M>
void visit_keys(V& v, M& m) {
  // A setting added here is loaded, saved and known to finish at once, while one left out is
  // refused when a file holds it. The member is written through a Reader and only read through a
  // Writer, so each line must compile for both.
  v.integer("", "station", m.station, 0, 99);
  v.integer("", "network_kind", m.network_kind, 0, 2);
  v.integer("", "run_mode", m.run_mode, 0, 999);
  // Empty has to pass, because the default is empty and the rule also runs when menu.toml has no
  // such key. load refuses an empty date for a block.
  v.checked_text("", "today", m.today,
                 [](const std::string& found) { return found.empty() ? std::string{} : date_problem(found); });
  v.number("", "client_number_slot", m.client_number_slot);

  v.integer("screen", "normal_colour", m.screen.normal_colour, 0, 15);
  v.integer("screen", "input_colour", m.screen.input_colour, 0, 15);
  v.integer("screen", "background_colour", m.screen.background_colour, 0, 15);
  v.integer("screen", "key_backspace", m.screen.key_backspace, 1, 255);
  v.integer("screen", "key_cursor_right", m.screen.key_cursor_right, 1, 255);
  v.integer("screen", "key_insert", m.screen.key_insert, 1, 255);
  v.integer("screen", "key_escape", m.screen.key_escape, 1, 255);

  v.text("paths", "data", m.data_path);
  v.text("paths", "archive", m.archive_path);
  v.text("paths", "trust", m.trust_path);

  v.checked_text("labels", "client_word", m.client_word, not_empty_rule);
  v.checked_text("labels", "timekeeper_word", m.timekeeper_word, not_empty_rule);

  v.number_format("firm", "client_number_format", m.client_number_format);
  v.integer("firm", "timekeepers", m.timekeepers, 1, 999);
  v.integer("firm", "transaction_codes", m.transaction_codes, 1, 999);
  v.integer("firm", "categories", m.categories, 0, 999);
  v.integer("firm", "fiscal_first_month", m.fiscal_first_month, 1, 12);
  // Element 0 is skipped, so the file lists five limits and the first of them goes into element 1.
  // The defaults appear as 30, 60, 90, 120, 0.
  v.integers("firm", "aging_limits", std::span(m.aging_limits).subspan(1), 0, 9999);
  v.fractions("firm", "tax_rates", m.tax_rates);
  v.checked_text("firm", "fee_tax", m.fee_tax, not_empty_rule);
  v.checked_text("firm", "expense_tax", m.expense_tax, not_empty_rule);
  v.checked_text("firm", "advance_tax", m.advance_tax, not_empty_rule);
  // Stays text, but holds digits only and at most five of them: "1800" is 18 %, and the largest
  // value, "99999", is 999.99 %.
  v.checked_text("firm", "finance_rate", m.finance_rate, [](const std::string& found) {
    const bool digits = !found.empty() && found.size() <= 5 && found.find_first_not_of("0123456789") == std::string::npos;
    return digits ? std::string{}
                  : fmt::format("must be the annual rate in hundredths of a percent, such as \"1800\" (found \"{}\")", found);
  });
  v.yes_no("firm", "finance_charge", m.finance_charge);
  v.yes_no("firm", "finance_on_finance", m.finance_on_finance);
  v.yes_no("firm", "trust_installed", m.trust_installed);
  v.yes_no("firm", "archive", m.archive);
  v.yes_no("firm", "production_by_code", m.production_by_code);
  v.yes_no("firm", "production_by_category", m.production_by_category);
  v.yes_no("firm", "companion_export", m.companion_export);
  // Only the length is checked here, not whether each character is valid for its option.
  v.checked_text("firm", "default_options", m.default_options, [](const std::string& found) {
    return found.size() == 25 ? std::string{}
                              : fmt::format("must be 25 characters, one per statement option (found {})", found.size());
  });

  auto& p = m.printer;
  v.checked_text("printer", "device", p.device, printer_device_rule);
  // Read with codes and not text, because these strings may hold control characters such as the
  // escape that starts the default normal_codes, which text would refuse.
  v.codes("printer", "configured_start_codes", p.configured_start_codes);
  v.codes("printer", "configured_page_codes", p.configured_page_codes);
  v.codes("printer", "correspondence_codes", p.correspondence_codes);
  v.codes("printer", "normal_codes", p.normal_codes);
  v.codes("printer", "envelope_codes", p.envelope_codes);
  v.integer("printer", "envelope_margin", p.envelope_margin, 0, 79);
  v.integer("printer", "envelope_top_lines", p.envelope_top_lines, 0, 99);
  v.integer("printer", "printer_margin", p.printer_margin, 0, 79);
  v.integer("printer", "top_lines_first", p.top_lines_first, 0, 99);
  v.integer("printer", "top_lines_next", p.top_lines_next, 0, 99);
  v.integer("printer", "gap_lines_first", p.gap_lines_first, 0, 99);
  v.integer("printer", "gap_lines_next", p.gap_lines_next, 0, 99);
  v.integer("printer", "first_page_length", p.first_page_length, 1, 999);
  v.integer("printer", "next_page_length", p.next_page_length, 1, 999);
  v.codes("printer", "sheet_setup_codes", p.sheet_setup_codes);
  v.integer("printer", "sheet_top_lines", p.sheet_top_lines, 0, 99);
  v.checked_text("printer", "page_size", p.page_size, page_size_rule);

  auto& l = m.ledes;
  // An empty id is the default and must pass, so the shared code rule, which refuses empty texts,
  // is applied only when something is given.
  v.checked_text("ledes", "law_firm_id", l.law_firm_id, [](const std::string& found) {
    return found.empty() ? std::string{} : ledes_code_rule(20)(found);
  });
  v.yes_no("ledes", "complete_codes", l.complete_codes);
  // The numbers run to 999, the most that transaction_codes can be set to. They are not compared
  // with the count the firm has actually set.
  v.numbered_texts("ledes", "task_codes", l.task_codes, 999, ledes_code_rule(20));
  v.numbered_texts("ledes", "activity_codes", l.activity_codes, 999, ledes_code_rule(20));
  v.numbered_texts("ledes", "expense_codes", l.expense_codes, 999, ledes_code_rule(20));
  v.numbered_texts("ledes", "classifications", l.classifications, 9, ledes_code_rule(10));
}

// Works on the whole list, so it can only run once all the limits are read. Zeros are passed over:
// 30, 60, 0, 90, 120 is accepted, as the used limits still rise, while 30, 60, 60 is refused
// because equal limits do not.
void check_aging_limits(const std::string& file, const std::array<int, 6>& limits) {
  int last = 0;
  for (int limit : std::span(limits).subspan(1)) {
    if (limit == 0) continue;
    if (limit <= last) {
      throw SettingsError(file, "[firm] aging_limits", "the limits in use (not 0) must rise from first to last");
    }
    last = limit;
  }
}

MenuCommon load(const std::string& path, bool block) {
  std::ifstream in(path, std::ios::binary);
  // A folder opens as a stream too, and reads as an empty file.
  if (!in || !std::filesystem::is_regular_file(path))
    throw SettingsError(path, "", "cannot be opened (missing or unreadable)");
  std::stringstream content;
  // An empty file leaves an empty text, which parses as an empty table: menu.toml then gives the
  // defaults throughout, while a block fails at its first required key.
  content << in.rdbuf();
  toml::table root;
  try {
    root = toml::parse(content.str(), path);
  } catch (const toml::parse_error& error) {
    throw SettingsError(path, "",
                        fmt::format("not a valid settings file at line {}, column {}: {}", error.source().begin.line,
                                    error.source().begin.column, error.description()));
  }
  MenuCommon settings;
  Reader reader(path, root);
  if (block) {
    // Checked before any value is read, so a block without these keys is reported as incomplete
    // ahead of any other complaint about its contents.
    reader.require("run_mode");
    reader.require("today");
  }
  visit_keys(reader, settings);
  reader.finish();
  check_aging_limits(path, settings.aging_limits);
  // require catches only an absent key. A block with today = "" gets past it and past the rule in
  // visit_keys, so it is refused here.
  if (block && settings.today.empty()) throw SettingsError(path, "today", date_problem(""));
  return settings;
}

}  // namespace

// The comparison is exact, capitals included: "a4" gives nothing.
std::optional<PageSize> page_size_named(std::string_view name) {
  if (name == "Letter") return PageSize::Letter;
  if (name == "A4") return PageSize::A4;
  return std::nullopt;
}

// The bw:: is needed, since inside the class the bare name would find this member, which takes no
// argument.
std::string MenuCommon::station_suffix() const { return bw::station_suffix(station); }

std::string MenuCommon::block_file_name() const { return "bwmenu" + station_suffix() + ".toml"; }

MenuCommon MenuCommon::load_settings(const std::string& path) { return load(path, false); }

MenuCommon MenuCommon::load_block(const std::string& path) { return load(path, true); }

void MenuCommon::save(const std::string& path) const {
  Writer writer;
  // As this method is const, visit_keys works on a const MenuCommon, and the writer cannot change
  // a setting.
  visit_keys(writer, *this);
  std::ostringstream text;
  text << writer.root() << "\n";
  try {
    // The text is complete before the file is touched. A failed write is turned into a
    // SettingsError, so loading and saving report trouble with the file through the same type; the
    // details of the IoError are not passed on.
    write_file(path, text.str());
  } catch (const IoError&) {
    throw SettingsError(path, "", "cannot be written");
  }
}

}  // namespace bw
