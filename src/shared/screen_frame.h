// The double-line frame with a banner across the top two rows of the programs' screens.
#pragma once

#include <string>

#include "shared/console.h"
#include "shared/screen_settings.h"

namespace bw {

// Row 1: the top edge with " banner " set into it; row 2: the bottom edge. 78 columns, from
// column 1, code page 437 box characters, in the normal colour.
std::string frame_top(const std::string& banner);
std::string frame_bottom();

// Clears the screen in the background colour and draws the frame.
void draw_frame(Console& console, const ScreenSettings& screen, const std::string& banner);

}  // namespace bw
