// The check of a cell picture (CellPictureAnimation) on a screen: shown at the 4:3 fit that
// fills the screen's height, every cell in its colour, the bars left and right of it black.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "x_display.h"

namespace screen_test {

struct PictureCase {
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;
  std::uint16_t screenBits;  // of the mode the viewer sets for it on the card
};

// "320x200x8", a test name.
std::string PictureCaseName(const testing::TestParamInfo<PictureCase>& info);
void PrintTo(const PictureCase& picture, std::ostream* out);

// Whether the picture's last cell shows its colour yet: the whole picture has been presented.
bool ShowsLastCell(const Screenshot& shot, const PictureCase& picture);
// Adds a failure for each wrong cell (the first three named) and for each bar pixel not black.
void ExpectCellPicture(const Screenshot& shot, const PictureCase& picture);

}  // namespace screen_test
