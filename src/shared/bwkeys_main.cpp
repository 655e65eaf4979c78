// bwkeys: shows the PC key codes and colours a terminal delivers; Esc ends it.
#include <exception>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "shared/curses_console.h"
#include "shared/screen_frame.h"

// Paints the sixteen colours, then shows the character and scan code of each key until Esc. The
// console lives inside the try block, so it is destroyed before the handler prints an error.
int main() {
  try {
    bw::CursesConsole console;
    bw::draw_frame(console, bw::ScreenSettings{}, "KEY CODES");
    console.put_text(4, 1, "PRESS A KEY TO SEE ITS CODES; ESC ENDS.", {15, 1});
    // Each number takes three columns, so colour 15 starts at column 46. Colour 0 gets background
    // 7, or it would be black on black.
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
