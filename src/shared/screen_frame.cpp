// Building the two edges of the banner frame.
#include "shared/screen_frame.h"

#include <algorithm>

namespace bw {

namespace {
constexpr int kWidth = 78;
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC',
               kDouble = '\xCD';
}  // namespace

std::string frame_top(const std::string& banner) {
  const int length = static_cast<int>(banner.size());
  // The corners and the spaces round the banner take 4 columns. A banner of 21 characters gets (78
  // - 21) / 2 - 2 = 26 on the left and 78 - 4 - 26 - 21 = 27 on the right, so an odd column goes
  // right. Above 74 characters both are 0 and the edge grows past 78.
  const int left = std::max(0, (kWidth - length) / 2 - 2);
  const int right = std::max(0, kWidth - 4 - left - length);
  return kTopLeft + std::string(left, kDouble) + " " + banner + " " + std::string(right, kDouble) + kTopRight;
}

std::string frame_bottom() { return kBottomLeft + std::string(kWidth - 2, kDouble) + kBottomRight; }

void draw_frame(Console& console, const ScreenSettings& screen, const std::string& banner) {
  const Colour normal{screen.normal_colour, screen.background_colour};
  console.clear_rows(1, Console::kRows, screen.background_colour);
  console.put_text(1, 1, frame_top(banner), normal);
  console.put_text(2, 1, frame_bottom(), normal);
}

}  // namespace bw
