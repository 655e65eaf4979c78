// The field editor that asks every question: a typed, fixed-width field edited in place.
#include "shared/field_editor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/money.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/numeric_display.h"

namespace bw {
namespace {

// What a key asks for, whether or not the field permits it: translate knows only the key and the
// settings, and input_field checks the permissions and the cursor position.
enum class Action {
  Char, Enter, EnterAll, Escape, Truncate, BackUp, Advance, Clear,
  Left, Right, Insert, Delete, Backspace, ToStart, ToEnd, Ignore,
};

// The PC keys and control characters with their editing meaning; the four configurable
// codes come first.
Action translate(const Key& key, const ScreenSettings& settings) {
  // Each extended key is settled in this block, so the configurable codes below are compared with
  // character keys only.
  if (key.is_extended()) {
    switch (key.scan) {
      case scan::F2: return Action::Truncate;
      case scan::F3: case scan::PgUp: return Action::BackUp;
      case scan::F4: case scan::PgDn: return Action::Advance;
      case scan::F5: return Action::Clear;
      case scan::Left: return Action::Left;
      case scan::Right: return Action::Right;
      case scan::End: return Action::Escape;
      case scan::Ins: return Action::Insert;
      case scan::Del: return Action::Delete;
      case scan::Up: return Action::Backspace;
      case scan::Down: return Action::EnterAll;
      case scan::CtrlLeft: return Action::ToStart;
      case scan::CtrlRight: return Action::ToEnd;
      default: return Action::Ignore;
    }
  }
  // A configured code wins over the fixed ones below: with key_escape set to 13, Enter would act
  // as Escape.
  if (key.ch == settings.key_escape) return Action::Escape;
  if (key.ch == settings.key_backspace) return Action::Backspace;
  if (key.ch == settings.key_cursor_right) return Action::Right;
  if (key.ch == settings.key_insert) return Action::Insert;
  switch (key.ch) {
    case 20: return Action::Truncate;
    case 2: return Action::BackUp;
    case 1: return Action::Advance;
    case 5: return Action::Clear;
    case 13: return Action::Enter;
    case 31: return Action::Ignore;
    // Control characters without a meaning also arrive here; char_allowed refuses them later and
    // the bell sounds.
    default: return Action::Char;
  }
}

enum class FieldClass { Text, Digits, Decimal };

// What the type letters decide: the first letter the behaviour, the last the characters.
struct FieldKind {
  FieldClass field_class = FieldClass::Text;
  // The field is accepted as soon as the cursor reaches its end, without Enter.
  bool auto_accept = false;
  // A blank value is stored as empty text and shown as a row of dots.
  bool dotted = false;
  bool sign_allowed = false;
  // Typed digits are held below the limit that the field's whole digits allow.
  bool limited = false;
};

// "SN" gives digits, accepted when full and dotted when blank; "N" gives digits with neither. "PD"
// gives a dotted decimal field that takes a sign and is limited. An empty type is plain text.
FieldKind kind_of(std::string_view type) {
  if (type.empty()) return {};
  const char first = type.front(), last = type.back();
  return {last == 'A' ? FieldClass::Text : last == 'N' ? FieldClass::Digits : FieldClass::Decimal,
          first == 'S', first == 'S' || first == 'P', first != 'A' && last == 'D', last == 'D'};
}

// `value` goes back to the caller, `shown` is drawn, and `number` is what the range check
// compares. It stays 0 for text.
struct FinalForm {
  std::string value;
  std::string shown;
  long long number = 0;
};

// The final form of a value: typed by the user (decimals read as decimal numbers) or
// handed in by the caller (decimals read as units of the last decimal).
FinalForm final_form(const FieldKind& kind, FieldSize size, std::string_view text, bool typed) {
  // Comes before the class is looked at, so a blank dotted number is not filled with zeros. Its
  // number is 0, which a range starting at 1 refuses.
  if (kind.dotted && is_blank(text)) return {"", std::string(static_cast<std::size_t>(size.width), '.'), 0};
  FinalForm form;
  switch (kind.field_class) {
    case FieldClass::Text:
      form.value = fit_left(text, size.width);
      break;
    case FieldClass::Digits:
      form.value = fit_right(trimmed(text), size.width, '0');
      form.number = static_cast<long long>(round_half_up(parse_number(form.value)));
      break;
    case FieldClass::Decimal:
      // With two decimals, a typed 12.5 becomes 1250 units, while a caller hands in 1250 for the
      // same amount.
      form.number = typed ? typed_units(text, size.decimals) : static_cast<long long>(round_half_up(parse_number(text)));
      form.value = format_units(form.number, size);
      break;
  }
  form.shown = form.value;
  return form;
}

// Whether a typed character may stand at the cursor of a decimal field: digits, one
// point, "-" first in signed types, no more than d decimals, and the value below the
// limit of its whole digits.
bool decimal_allows(const FieldKind& kind, FieldSize size, const std::string& buffer, int cursor, char ch) {
  if (ch == '-') return cursor == 0 && kind.sign_allowed;
  if (ch == '/' || ch < '.' || ch > '9') return false;
  // Decimal fields have no insert mode, so the character overwrites the one at the cursor, and
  // only the text to its left is checked.
  const std::string so_far = buffer.substr(0, static_cast<std::size_t>(cursor));
  const auto point = so_far.find('.');
  if (point != std::string::npos) {
    if (ch == '.') return false;
    if (static_cast<int>(so_far.size() - point - 1) >= size.decimals) return false;
  }
  if (!kind.limited) return true;
  // A width of 8 with 2 decimals leaves 8 - 2 - 1 = 5 whole digits, one place going to the point,
  // so values stay below 100000. A negative one stays above -10000, because the sign takes a
  // digit's place.
  const int whole_digits = size.width - size.decimals - (size.decimals > 0 ? 1 : 0);
  const double limit = std::pow(10.0, whole_digits);
  const std::string candidate = trimmed(so_far + ch);
  const bool negative = candidate.starts_with('-');
  return std::fabs(parse_number(candidate)) < (negative ? limit / 10 : limit);
}

bool char_allowed(const FieldKind& kind, FieldSize size, const std::string& buffer, int cursor, int ch) {
  switch (kind.field_class) {
    // From the blank to "z": braces, the bar, the tilde and all codes above 127 are refused.
    case FieldClass::Text: return ch >= 32 && ch <= 122;
    case FieldClass::Digits: return ch >= '0' && ch <= '9';
    case FieldClass::Decimal: return decimal_allows(kind, size, buffer, cursor, static_cast<char>(ch));
  }
  return false;
}

// Permissions and range hold for one question only; a caller that reuses the request must set them
// again. The value, type, size and start column stay.
void reset_options(FieldRequest& request) {
  request.escape_allowed = request.page_keys_allowed = request.truncate_allowed = request.clear_allowed = false;
  request.minimum = request.maximum = 0;
}

int text_end(const std::string& buffer) {
  const auto last = buffer.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// The text being edited and what the field shows of it while editing.
struct EditText {
  // An empty dotted field shows dots but is edited as blanks; otherwise the dots would be read
  // back as typed text.
  EditText(const FieldKind& kind, int field_width, const std::string& shown_text, bool empty)
      : dotted(kind.dotted), width(field_width), shown(shown_text),
        buffer(empty ? std::string(shown_text.size(), ' ') : shown_text) {
    end = text_end(buffer);
  }

  // The text from `from` on shown again after it moved; blanks past the end of a dotted
  // field show ".".
  void reshow_from(int from) {
    // Blanks inside the text stay blanks. In a dotted field of width 5, "AB" with its end at 2
    // shows as "AB...".
    for (int i = from; i < width; ++i) shown[i] = buffer[i] == ' ' && dotted && i >= end ? '.' : buffer[i];
  }
  // Closes the gap; a blank enters at the end.
  void remove_at(int at) {
    buffer.erase(static_cast<std::size_t>(at), 1);
    buffer += ' ';
    // `end` must drop before the text is shown again, since it decides where the dots begin. A
    // removal past the text leaves it alone.
    if (at < end) --end;
    reshow_from(at);
  }
  // Overwrites, or in insert mode moves the rest right (the last character is lost).
  void store_at(int at, char ch, bool insert) {
    if (insert) {
      buffer.insert(static_cast<std::size_t>(at), 1, ch);
      buffer.resize(static_cast<std::size_t>(width));
      // Inserting X at 1 into a full "ABCD" gives "AXBC", and the end stays at the width. The `at
      // + 1` covers a cursor standing beyond the text.
      end = std::min(width, std::max(end + 1, at + 1));
      reshow_from(at);
    } else {
      buffer[at] = shown[at] = ch;
      end = std::max(end, at + 1);
    }
  }
  std::string first(int length) const { return buffer.substr(0, static_cast<std::size_t>(length)); }

  bool dotted;
  int width;
  std::string shown;
  std::string buffer;
  int end = 0;  // the end of the text: trailing blanks are not part of it until the cursor passes them
};

}  // namespace

std::string field_text(const FieldRequest& request) {
  return final_form(kind_of(request.type), request.size, request.value, false).shown;
}

void show_field(Screen& screen, const FieldRequest& request) {
  // Position 1204 means row 12, column 5.
  screen.show(request.position / 100, request.position % 100 + 1, field_text(request));
}

// Each key either edits the text, accepts it or ends the field without a value. Only an accepted
// value replaces the one in the request; after any other end the old value is drawn again, wiping
// what was half typed.
FieldResult input_field(Screen& screen, FieldRequest& request) {
  const FieldKind kind = kind_of(request.type);
  const FieldSize size = request.size;
  const int width = size.width;
  const int row = request.position / 100, column = request.position % 100 + 1;
  Console& console = screen.console();
  screen.set_aborted(false);
  screen.input_colour();
  console.set_cursor_shape(CursorShape::Normal);

  EditText text(kind, width, field_text(request), kind.dotted && is_blank(request.value));
  // A start column at the full width makes an auto-accepting field try its value before any key is
  // read.
  int cursor = std::clamp(request.start_column, 0, width);
  bool insert = false;
  FieldResult result;
  std::optional<FinalForm> accepted;

  auto accept = [&](int length) {
    accepted = final_form(kind, size, text.first(length), true);
    // A maximum of 0 switches the whole check off, minimum included. Limits of decimal fields are
    // in units of the last decimal, so with two decimals 100 means 1.00.
    const bool in_range = request.maximum == 0 || kind.field_class == FieldClass::Text ||
                          (accepted->number <= request.maximum && accepted->number >= request.minimum);
    if (!in_range) {
      screen.bell();
      accepted.reset();
      // Also keeps an auto-accepting field from looping: with the cursor still at the end, the
      // refused text would be tried again forever.
      cursor = 0;
    }
  };

  bool ended = false;
  while (!accepted && !ended) {
    console.put_text(row, column, text.shown, screen.input());
    if (kind.auto_accept && cursor == width) {
      accept(width);
      continue;
    }
    console.set_cursor(row, column + cursor);
    const Key key = console.read_key();
    const bool at_start = cursor == 0;
    const Action action = translate(key, screen.settings());
    switch (action) {
      case Action::Escape:
        // Escape, clear and the page keys work only at the first position; elsewhere they do
        // nothing.
        if (at_start && request.escape_allowed) screen.set_aborted(result.aborted = ended = true);
        break;
      case Action::Clear:
        if (at_start && request.clear_allowed) result.clear = ended = true;
        break;
      case Action::Truncate:
        if (request.truncate_allowed) {
          accept(cursor);
          // Set only if the shortened value passed the range check; a refused one leaves the user
          // in the field.
          result.truncated = accepted.has_value();
        }
        break;
      case Action::BackUp:
      case Action::Advance:
        if (at_start && request.page_keys_allowed) {
          result.page = action == Action::Advance ? PageCode::Advance : PageCode::BackUp;
          ended = true;
        }
        break;
      case Action::Insert:
        if (kind.field_class == FieldClass::Text && width > 1) {
          insert = !insert;
          console.set_cursor_shape(insert ? CursorShape::Insert : CursorShape::Normal);
        }
        break;
      case Action::Backspace:
        // In insert mode this removes the character before the cursor and never leaves the field.
        // Otherwise it acts like Left, which at the first position backs out to the previous
        // question.
        if (insert) {
          if (!at_start) text.remove_at(--cursor);
          break;
        }
        [[fallthrough]];
      case Action::Left:
        if (at_start) result.back = ended = true;
        else --cursor;
        break;
      case Action::Delete:
        if (cursor < width) text.remove_at(cursor);
        break;
      case Action::Right:
        // Moving right past the text makes the blanks passed over part of it, so a later ToEnd or
        // EnterAll includes them.
        if (cursor < width) text.end = std::max(text.end, ++cursor);
        else screen.bell();
        break;
      case Action::ToStart: cursor = 0; break;
      case Action::ToEnd: cursor = text.end; break;
      // Typing over cuts the old text at the cursor: "JO" typed over "SMITH" gives "JO" on Enter,
      // but "JOITH" on EnterAll. At the first position or in insert mode the whole text counts.
      case Action::Enter: accept(insert || at_start ? text.end : cursor); break;
      case Action::EnterAll: accept(text.end); break;
      case Action::Ignore: break;
      case Action::Char:
        if (cursor < width && char_allowed(kind, size, text.buffer, cursor, key.ch))
          text.store_at(cursor++, static_cast<char>(key.ch), insert);
        else
          screen.bell();
        break;
    }
  }

  // date_entry compares this with 0 to tell an untouched month from one typed over.
  result.cursor = cursor;
  reset_options(request);
  console.set_cursor_shape(CursorShape::Normal);
  screen.normal_colour();
  if (accepted) {
    request.value = accepted->value;
    result.number = accepted->number;
  }
  result.value = request.value;
  console.put_text(row, column, accepted ? accepted->shown : field_text(request), screen.normal());
  return result;
}

}  // namespace bw
