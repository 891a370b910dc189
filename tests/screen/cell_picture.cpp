/*
 * Compares a screenshot with the cell picture by sampling one pixel at the centre of each cell.
 * The quick look at the last cell and the full check share the same fit and centre calculation, so
 * they agree on where a cell lies. Expected colours depend on the screen's bits, not on the
 * animation's depth.
 */
#include "cell_picture.h"

#include <utility>

#include "animations.h"
#include "machine/screen/screen_fit.h"

namespace screen_test {
namespace {

machine::FitRect FitOn(const Screenshot& shot) { return machine::FitFourByThree(shot.width, shot.height); }

// Nearest-neighbour scaling keeps a cell's centre in the cell's colour.
std::pair<int, int> CellCentre(const machine::FitRect& fit, const PictureCase& picture, int column, int row) {
  // Multiplies before dividing, so only the final position is rounded down. For a 320x200 picture
  // fitted at 240,0 in 1440x1080, cell 1,0 is sampled at 240 + 12 * 1440 / 320 = 294 and 4 * 1080
  // / 200 = 21.
  return {fit.x + (column * kCellSize + kCellSize / 2) * fit.width / picture.width,
          fit.y + (row * kCellSize + kCellSize / 2) * fit.height / picture.height};
}

}  // namespace

std::string PictureCaseName(const testing::TestParamInfo<PictureCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
         std::to_string(info.param.depth);
}

// GoogleTest finds this by its name and prints the case readably in failure messages.
void PrintTo(const PictureCase& picture, std::ostream* out) {
  *out << picture.width << "x" << picture.height << "x" << picture.depth;
}

bool ShowsLastCell(const Screenshot& shot, const PictureCase& picture) {
  if (shot.width == 0) return false;
  // The picture must hold at least one whole cell each way; 320x200 gives column 39, row 24.
  const int column = picture.width / kCellSize - 1;
  const int row = picture.height / kCellSize - 1;
  const auto [x, y] = CellCentre(FitOn(shot), picture, column, row);
  return shot.At(x, y) == CellColour(picture.screenBits, column, row);
}

void ExpectCellPicture(const Screenshot& shot, const PictureCase& picture) {
  ASSERT_GT(shot.width, 0) << "no screenshot";
  const machine::FitRect fit = FitOn(shot);
  const int columns = picture.width / kCellSize;
  const int rows = picture.height / kCellSize;
  int wrong = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const auto [x, y] = CellCentre(fit, picture, column, row);
      const std::uint32_t expected = CellColour(picture.screenBits, column, row);
      if (shot.At(x, y) == expected) continue;
      if (++wrong <= 3) {
        ADD_FAILURE() << "cell " << column << "," << row << " at " << x << "," << y << ": 0x" << std::hex
                      << shot.At(x, y) << " instead of 0x" << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << columns * rows << " cells";
  for (int y = 0; y < shot.height; y += 37) {
    // Both edges of each bar and the middle of the left one. The screen must be wider than 4:3, or
    // there are no bars to sample.
    for (int x : {0, fit.x / 2, fit.x - 1, fit.x + fit.width, shot.width - 1}) {
      EXPECT_EQ(shot.At(x, y), 0u) << "bar pixel " << x << "," << y;
    }
  }
}

}  // namespace screen_test
