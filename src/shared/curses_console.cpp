// The console of a real terminal, through ncursesw: PC colours, code page 437 and PC key codes.
#define NCURSES_WIDECHAR 1
#include "shared/curses_console.h"

#include <ncursesw/curses.h>

#include <signal.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "shared/cp437.h"

namespace bw {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, white) in curses numbers.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// Short enough that Esc answers at once, long enough for the sequences of the function keys.
constexpr int kEscapeDelayMs = 25;

bool g_active = false;
std::terminate_handler g_previous_terminate = nullptr;

void restore_terminal() {
  if (g_active && !isendwin()) endwin();
}

[[noreturn]] void terminate_restoring_terminal() {
  restore_terminal();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

// The signals that end a program from outside: the interrupt key, a kill, a hang-up.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous_actions[std::size(kEndingSignals)];

// Gives the terminal back, then ends the program as the signal would have.
void end_restoring_terminal(int signal) {
  restore_terminal();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void catch_ending_signals() {
  struct sigaction action {};
  action.sa_handler = end_restoring_terminal;
  sigemptyset(&action.sa_mask);
  for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &action, &g_previous_actions[i]);
}

void release_ending_signals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &g_previous_actions[i], nullptr);
}

// A key code for a terminal's escape sequence: from the terminfo capability when the
// terminal names one, else the common xterm sequence taught to curses under `fallback`.
int key_code(const char* capability, const char* xterm_sequence, int fallback) {
  const char* sequence = tigetstr(capability);
  if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) {
    const int code = key_defined(sequence);
    if (code > 0) return code;
  }
  const int code = key_defined(xterm_sequence);
  if (code > 0) return code;
  define_key(xterm_sequence, fallback);
  return fallback;
}

}  // namespace

CursesConsole::CursesConsole(const std::string& screen_log) : log_(screen_log) {
  if (g_active) throw std::logic_error("the terminal is already in use");
  std::setlocale(LC_ALL, "");
  set_escdelay(kEscapeDelayMs);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) throw std::runtime_error("the terminal cannot be used (see TERM)");
  const char* cursor_address = tigetstr("cup");
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    throw std::runtime_error("the terminal cannot place the cursor (see TERM)");
  }
  g_active = true;
  g_previous_terminate = std::set_terminate(terminate_restoring_terminal);
  catch_ending_signals();
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  colour_ = has_colors();
  if (colour_) {
    start_color();
    colours_ = COLORS >= 16 ? 16 : 8;
  }
  ctrl_left_ = key_code("kLFT5", "\033[1;5D", KEY_MAX + 1);
  ctrl_right_ = key_code("kRIT5", "\033[1;5C", KEY_MAX + 2);
  clear_rows(1, kRows, 0);
}

CursesConsole::~CursesConsole() {
  try {
    log_.append(image_);
  } catch (...) {
    // A log that cannot be written at exit has already failed loudly on an earlier write.
  }
  restore_terminal();
  release_ending_signals();
  std::set_terminate(g_previous_terminate);
  g_active = false;
}

CursesConsole::Look CursesConsole::look_of(Colour colour) {
  Look look{colour.foreground >= kBlinking ? A_BLINK : A_NORMAL, 0};
  const int foreground = colour.foreground % 16, background = colour.background % 16;
  if (colours_ < 16 && foreground >= 8) look.attributes |= A_BOLD;
  if (!colour_) return look;
  const int bright = colours_ >= 16 ? 8 : 0;
  const int fg = kPcToCurses[foreground % 8] + (foreground >= 8 ? bright : 0);
  const int bg = kPcToCurses[background % 8] + (background >= 8 ? bright : 0);
  auto [it, added] = pairs_.try_emplace({fg, bg}, static_cast<int>(pairs_.size()) + 1);
  if (added) {
    if (it->second >= COLOR_PAIRS) {  // no pair left: the terminal's default colours
      pairs_.erase(it);
      return look;
    }
    init_pair(static_cast<short>(it->second), static_cast<short>(fg), static_cast<short>(bg));
  }
  look.pair = static_cast<short>(it->second);
  return look;
}

void CursesConsole::draw_cell(int row, int column, unsigned char ch, Colour colour) {
  const Look look = look_of(colour);
  const wchar_t shown[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), L'\0'};
  cchar_t cell;
  setcchar(&cell, shown, look.attributes, look.pair, nullptr);
  mvadd_wch(row - 1, column - 1, &cell);  // a cell the terminal has not room for is left out
}

void CursesConsole::put_text(int row, int column, std::string_view text, Colour colour) {
  if (row < 1 || row > kRows) return;
  image_.put_text(row, column, text, colour);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (c > kColumns) break;
    if (c >= 1) draw_cell(row, c, static_cast<unsigned char>(text[i]), colour);
  }
}

void CursesConsole::clear_rows(int first, int last, int background) {
  const std::string blanks(kColumns, ' ');
  for (int row = first; row <= last; ++row) put_text(row, 1, blanks, {7, background});
}

void CursesConsole::scroll_up(int first, int last, int background) {
  image_.scroll_up(first, last, background);
  scrollok(stdscr, TRUE);
  wsetscrreg(stdscr, first - 1, last - 1);
  wscrl(stdscr, 1);
  wsetscrreg(stdscr, 0, kRows - 1);
  scrollok(stdscr, FALSE);
  clear_rows(last, last, background);
}

void CursesConsole::set_cursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void CursesConsole::set_cursor_shape(CursorShape shape) {
  curs_set(shape == CursorShape::Hidden ? 0 : shape == CursorShape::Normal ? 1 : 2);
}

void CursesConsole::bell() { beep(); }

void CursesConsole::show_cursor() {
  move(cursor_row_ - 1, cursor_column_ - 1);
  refresh();
}

Key CursesConsole::read_key() {
  log_.append(image_);
  show_cursor();
  while (true) {
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the keyboard cannot be read");
    }
    if (auto key = take(kind, code)) return *key;
  }
}

std::optional<Key> CursesConsole::poll_key() {
  show_cursor();
  nodelay(stdscr, TRUE);
  std::optional<Key> key;
  wint_t code = 0;
  for (int kind; !key && (kind = get_wch(&code)) != ERR;) key = take(kind, code);
  nodelay(stdscr, FALSE);
  return key;
}

std::optional<Key> CursesConsole::take(int kind, unsigned code) {
  if (kind != KEY_CODE_YES || code != KEY_RESIZE) return translate(kind, code);
  // Curses has resized its screen to the terminal: what was cut off is drawn again.
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const ScreenImage::Cell& cell = image_.cell(row, column);
      draw_cell(row, column, cell.ch, cell.colour);
    }
  show_cursor();
  return std::nullopt;
}

std::optional<Key> CursesConsole::translate(int kind, unsigned code) const {
  if (kind == KEY_CODE_YES) {
    const int key = static_cast<int>(code);
    if (key >= KEY_F(1) && key <= KEY_F(10)) return Key{0, scan::F1 + key - KEY_F(1)};
    if (key == ctrl_left_) return Key{0, scan::CtrlLeft};
    if (key == ctrl_right_) return Key{0, scan::CtrlRight};
    switch (key) {
      case KEY_HOME: return Key{0, scan::Home};
      case KEY_UP: return Key{0, scan::Up};
      case KEY_PPAGE: return Key{0, scan::PgUp};
      case KEY_LEFT: return Key{0, scan::Left};
      case KEY_RIGHT: return Key{0, scan::Right};
      case KEY_END: return Key{0, scan::End};
      case KEY_DOWN: return Key{0, scan::Down};
      case KEY_NPAGE: return Key{0, scan::PgDn};
      case KEY_IC: return Key{0, scan::Ins};
      case KEY_DC: return Key{0, scan::Del};
      case KEY_BACKSPACE: return Key{8, 0};
      case KEY_ENTER: return Key{13, 0};
      default: return std::nullopt;  // keys the PC keyboard has no code for
    }
  }
  if (code == '\n' || code == '\r') return Key{13, 0};
  if (code == 127) return Key{8, 0};
  if (code < 128) return Key{static_cast<int>(code), 0};
  if (auto byte = unicode_to_cp437(static_cast<char32_t>(code))) return Key{*byte, 0};
  return std::nullopt;
}

}  // namespace bw
