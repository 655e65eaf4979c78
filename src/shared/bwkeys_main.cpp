// bwkeys: shows the PC key codes and colours a terminal delivers; Esc ends it.
#include <exception>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "shared/curses_console.h"

namespace {

void draw_frame(bw::Console& console, const std::string& banner) {
  const int left = static_cast<int>(78 - banner.size()) / 2 - 2;
  const int right = 78 - 2 - left - 2 - static_cast<int>(banner.size());
  const bw::Colour colour{7, 1};
  console.put_text(1, 1, "\xC9" + std::string(left, '\xCD') + " " + banner + " " + std::string(right, '\xCD') + "\xBB",
                   colour);
  console.put_text(2, 1, "\xC8" + std::string(76, '\xCD') + "\xBC", colour);
}

}  // namespace

int main() {
  try {
    bw::CursesConsole console;
    console.clear_rows(1, bw::Console::kRows, 1);
    draw_frame(console, "KEY CODES");
    console.put_text(4, 1, "PRESS A KEY TO SEE ITS CODES; ESC ENDS.", {15, 1});
    for (int colour = 0; colour < 16; ++colour)
      console.put_text(6, 1 + 3 * colour, fmt::format("{:2} ", colour), {colour, colour == 0 ? 7 : 0});
    while (true) {
      const bw::Key key = console.read_key();
      if (key == bw::Key{27, 0}) break;
      console.put_text(10, 1, fmt::format("CHAR {:3} SCAN {:3}", key.ch, key.scan), {14, 1});
      console.set_cursor(10, 20);
    }
  } catch (const std::exception& e) {
    std::cerr << "bwkeys: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
