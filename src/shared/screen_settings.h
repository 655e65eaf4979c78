// The screen part of the settings: colour numbers and the four configurable key codes.
#pragma once

namespace bw {

struct ScreenSettings {
  int normal_colour = 7;
  int input_colour = 15;
  int background_colour = 1;
  int key_backspace = 8;
  int key_cursor_right = 12;
  int key_insert = 18;
  int key_escape = 27;
};

}  // namespace bw
