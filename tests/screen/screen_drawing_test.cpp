// What the window and the terminal draw from the card: the pixel conversion of each screen
// format, the 4:3 fit, and the terminal's half-block cells with their minimal redraws.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "machine/screen/screen_converter.h"
#include "machine/screen/screen_fit.h"
#include "platform/headless/headless.h"
#include "platform/linux/face/terminal_picture.h"

namespace machine {
namespace {

// Mode 13h is set through the plain BIOS call with the mode in AX; the others are VESA modes, set
// by function 4F02h with the number in BX.
void SetMode(HeadlessMachine& m, std::uint16_t mode) {
  VideoRegs regs;
  if (mode == 0x13) {
    regs.ax = 0x0013;
  } else {
    regs.ax = 0x4F02;
    regs.bx = mode;
  }
  m.VideoBios(regs, nullptr);
}

// Loads all 256 entries from entry 0, three bytes each, 768 in total. The copy is there because
// VideoBios takes a pointer to writable data.
void LoadDac(HeadlessMachine& m, const std::array<std::uint8_t, 768>& dac) {
  std::array<std::uint8_t, 768> buffer = dac;
  VideoRegs regs{0x1012, 0, 256, 0};
  m.VideoBios(regs, buffer.data());
}

// Converts the whole row and picks one pixel; x must be less than the screen's width.
std::uint32_t PixelAt(const VideoCard& card, std::uint16_t x, std::uint16_t y) {
  const ScreenConverter screen(card);
  std::vector<std::uint32_t> row(screen.Width());
  screen.ConvertRow(y, row.data());
  return row[x];
}

TEST(ScreenConverter, EightBitPixelsGoThroughTheSixBitDac) {
  HeadlessMachine m;
  SetMode(m, 0x13);
  std::array<std::uint8_t, 768> dac{};
  // Bytes 15 to 17 are the red, green and blue of entry 5. Six bits widen to eight by repeating
  // the top bits below: 63 becomes 0xFF, 32 becomes 128 + 2 = 0x82, and 1 becomes 4.
  dac[15] = 63;
  dac[16] = 32;
  dac[17] = 1;
  LoadDac(m, dac);
  m.Card().Memory()[320 + 2] = 5;
  EXPECT_EQ(PixelAt(m.Card(), 2, 1), 0xFF8204u);
  EXPECT_EQ(PixelAt(m.Card(), 3, 1), 0u);
}

// The pixel's bytes stand in the order they have in card memory, and their count is the size of a
// pixel in that mode.
struct FormatCase {
  std::uint16_t mode;
  std::vector<std::uint8_t> pixel;
  std::uint32_t rgb;
};

TEST(ScreenConverter, HicolorAndTruecolorPixelsFollowTheCardsByteOrder) {
  // Words are little-endian: 00 7C is 0x7C00, the five red bits of a 5-5-5 pixel. 0x0421 has 1 in
  // each field and gives 8 per colour. In 5-6-5, 0x0841 has 1, 2 and 1, because green has one bit
  // more, and gives the same grey. Truecolor pixels store blue first, and the fourth byte, 99,
  // must not show.
  const FormatCase cases[] = {
      {0x110, {0x00, 0x7C}, 0xFF0000},  {0x110, {0xE0, 0x03}, 0x00FF00}, {0x110, {0x1F, 0x00}, 0x0000FF},
      {0x110, {0x21, 0x04}, 0x080808},  {0x111, {0x00, 0xF8}, 0xFF0000}, {0x111, {0xE0, 0x07}, 0x00FF00},
      {0x111, {0x1F, 0x00}, 0x0000FF},  {0x111, {0x41, 0x08}, 0x080808}, {0x112, {1, 2, 3}, 0x030201},
      {0x121, {1, 2, 3, 99}, 0x030201},
  };
  for (const FormatCase& c : cases) {
    HeadlessMachine m;
    SetMode(m, c.mode);
    const VideoCard& card = m.Card();
    // Row 7, pixel 5. The row offset uses the card's own line length, which need not be assumed to
    // equal width times pixel size.
    const std::uint32_t at = card.BytesPerLine() * 7u + 5u * static_cast<std::uint32_t>(c.pixel.size());
    std::memcpy(m.Card().Memory() + at, c.pixel.data(), c.pixel.size());
    EXPECT_EQ(PixelAt(card, 5, 7), c.rgb) << std::hex << c.mode;
    // The pixel to the left must stay black, which would fail if the converter stepped by a wrong
    // pixel size.
    EXPECT_EQ(PixelAt(card, 4, 7), 0u) << std::hex << c.mode;
  }
}

TEST(ScreenConverter, RowsPastTheCardsMemoryAreBlack) {
  CardConfig config = CardConfig::HostDefault();
  config.memoryBytes = 65536;
  HeadlessMachine m(config);
  SetMode(m, 0x101);
  std::array<std::uint8_t, 768> dac{};
  dac[3] = dac[4] = dac[5] = 63;
  LoadDac(m, dac);
  // Every byte of memory selects entry 1, which is white, so a black pixel can only come from a
  // row that does not fit.
  std::memset(m.Card().Memory(), 1, 65536);
  // The row numbers below hold only for lines of 640 bytes: row 101 ends at 102 * 640 = 65280, and
  // row 102 would end at 65920.
  ASSERT_EQ(m.Card().Width(), 640);
  EXPECT_EQ(PixelAt(m.Card(), 639, 101), 0xFFFFFFu);  // ends at 65280
  EXPECT_EQ(PixelAt(m.Card(), 0, 102), 0u);           // would end past 65536
  EXPECT_EQ(PixelAt(m.Card(), 0, 479), 0u);
}

TEST(ScreenFit, LargestCentredFourByThreeRectangle) {
  const struct {
    int width, height;
    FitRect fit;
  } cases[] = {
      {1280, 720, {160, 0, 960, 720}}, {1024, 768, {0, 0, 1024, 768}}, {800, 800, {0, 100, 800, 600}},
      {100, 60, {10, 0, 80, 60}},      {1, 1, {0, 0, 1, 1}},           {0, 10, {0, 0, 0, 0}},
  };
  // For 1280 x 720 the height limits: 720 * 4 / 3 = 960 wide, with (1280 - 960) / 2 = 160 left
  // over on each side. For 800 x 800 the width limits, giving 600 high and 100 above. A 1 x 1 area
  // still gets one pixel, and an empty one gets an empty rectangle.
  for (const auto& c : cases) {
    const FitRect f = FitFourByThree(c.width, c.height);
    EXPECT_EQ(f.x, c.fit.x) << c.width << "x" << c.height;
    EXPECT_EQ(f.y, c.fit.y) << c.width << "x" << c.height;
    EXPECT_EQ(f.width, c.fit.width) << c.width << "x" << c.height;
    EXPECT_EQ(f.height, c.fit.height) << c.width << "x" << c.height;
  }
}

// Replays what TerminalPicture writes: cursor positions, 24-bit colours, blanks and upper
// half blocks, into cells of an upper and a lower colour.
class MiniTerminal {
 public:
  // The starting value has bits above the 24 of a colour, so a cell that was not written cannot
  // pass for a drawn one, not even a black one.
  struct Cell {
    std::uint32_t top = 0xFFFFFFFF;
    std::uint32_t bottom = 0xFFFFFFFF;
  };
  MiniTerminal(int columns, int rows) : columns_(columns), cells_(static_cast<std::size_t>(columns) * rows) {}

  // The number of cells written.
  int Apply(const std::string& out) {
    int written = 0;
    for (std::size_t i = 0; i < out.size();) {
      if (out.compare(i, 2, "\x1B[") == 0) {
        // H ends a cursor move and m a colour change; the numbers stand between the bracket and
        // that letter.
        const std::size_t end = out.find_first_of("Hm", i);
        std::vector<int> numbers;
        for (std::size_t p = i + 2; p < end;) {
          // The next semicolon may belong to a later sequence, so the search is cut off at this
          // one's end.
          const std::size_t semi = std::min(out.find(';', p), end);
          numbers.push_back(std::stoi(out.substr(p, semi - p)));
          p = semi + 1;
        }
        if (out[end] == 'H') {
          // Terminal positions count from 1: ESC [ 3;12 H becomes row 2, column 11.
          row_ = numbers.at(0) - 1;
          column_ = numbers.at(1) - 1;
        } else {
          Colours(numbers);
        }
        i = end + 1;
      } else if (out.compare(i, 3, "\xE2\x96\x80") == 0) {
        // The foreground paints the upper half of the cell and the background the lower. The
        // character is three bytes of UTF-8 but fills one cell.
        Put({fg_, bg_});
        ++written;
        i += 3;
      } else {
        // Anything else must be a blank, which shows the background in both halves.
        EXPECT_EQ(out[i], ' ');
        Put({bg_, bg_});
        ++written;
        ++i;
      }
    }
    return written;
  }
  Cell At(int column, int row) const { return cells_.at(static_cast<std::size_t>(row) * columns_ + column); }

 private:
  void Colours(const std::vector<int>& n) {
    // Each colour takes five numbers: 38 or 48, then 2 for direct colour, then red, green and
    // blue. One sequence may carry both colours as ten numbers; 38 sets the foreground.
    for (std::size_t k = 0; k + 4 < n.size(); k += 5) {
      EXPECT_EQ(n[k + 1], 2);
      const std::uint32_t rgb = static_cast<std::uint32_t>(n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4]);
      (n[k] == 38 ? fg_ : bg_) = rgb;
    }
  }
  void Put(Cell cell) {
    // Writing past the right edge fails the test instead of wrapping to the next row.
    ASSERT_LT(column_, columns_);
    cells_.at(static_cast<std::size_t>(row_) * columns_ + column_) = cell;
    ++column_;
  }
  int columns_;
  int row_ = 0;
  int column_ = 0;
  std::uint32_t fg_ = 0xFFFFFFFF;
  std::uint32_t bg_ = 0xFFFFFFFF;
  std::vector<Cell> cells_;
};

// Mode 13h in 8 x 6 blocks of 40 x 33 or 34 pixels, block (x, y) in colour 8 * y + x.
class BlockScreen {
 public:
  BlockScreen() {
    SetMode(machine_, 0x13);
    std::array<std::uint8_t, 768> dac{};
    // Makes all 256 colours differ, so a wrong block cannot look right: 5 and 69 share red 5 and
    // green 58, but have blue 1 and 17.
    for (int i = 0; i < 256; ++i) {
      dac[3 * i] = static_cast<std::uint8_t>(i & 63);
      dac[3 * i + 1] = static_cast<std::uint8_t>(63 - (i & 63));
      dac[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
    }
    LoadDac(machine_, dac);
    for (int y = 0; y < 200; ++y) {
      // The division puts rows 0 to 33 in the first band and 34 to 66 in the second. The values
      // used run from 0 to 47.
      for (int x = 0; x < 320; ++x) Pixel(x, y) = static_cast<std::uint8_t>(8 * (y * 6 / 200) + x / 40);
    }
  }
  std::uint8_t& Pixel(int x, int y) { return machine_.Card().Memory()[y * 320 + x]; }
  void FillBlock(int bx, int by, std::uint8_t value) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (y * 6 / 200 == by && x / 40 == bx) Pixel(x, y) = value;
      }
    }
  }
  std::uint32_t Colour(std::uint8_t value) { return PackRgb(FromDac(machine_.Card().Dac(), value)); }
  std::uint32_t BlockColour(int bx, int by) { return Colour(static_cast<std::uint8_t>(8 * by + bx)); }
  ScreenConverter Converter() { return ScreenConverter(machine_.Card()); }

 private:
  HeadlessMachine machine_;
};

// A drawing's text, kept whole.
struct TextCollector final : TextSink {
  // Text adds up over several draws, so a test clears it before looking at a single redraw.
  void Append(std::string_view more) override { text.append(more); }
  std::string text;
};

TEST(TerminalPicture, EachCellShowsAnUpperAndALowerPixelInTwentyFourBitColour) {
  BlockScreen screen;
  TerminalPicture picture;
  // 8 x 3 cells are 8 x 6 half cells, exactly 4:3, so each half cell falls on one block and no
  // border is left.
  picture.Resize(8, 3);
  TextCollector out;
  picture.Draw(screen.Converter(), out);
  MiniTerminal terminal(8, 3);
  EXPECT_EQ(terminal.Apply(out.text), 24);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 8; ++column) {
      EXPECT_EQ(terminal.At(column, row).top, screen.BlockColour(column, 2 * row)) << column << "," << row;
      EXPECT_EQ(terminal.At(column, row).bottom, screen.BlockColour(column, 2 * row + 1))
          << column << "," << row;
    }
  }
}

TEST(TerminalPicture, RedrawWritesOnlyTheCellsThatChanged) {
  BlockScreen screen;
  TerminalPicture picture;
  picture.Resize(8, 3);
  MiniTerminal terminal(8, 3);
  TextCollector out;
  picture.Draw(screen.Converter(), out);
  terminal.Apply(out.text);

  out.text.clear();
  picture.Draw(screen.Converter(), out);
  // An unchanged picture writes nothing at all, not even a cursor move.
  EXPECT_EQ(out.text, "");

  // Colours 200 and 201 are used by no block, so these fills are real changes. Block rows 2 and 3
  // are the two halves of cell row 1, and block row 5 is the lower half of cell row 2, so three
  // filled blocks make two cells.
  screen.FillBlock(3, 2, 200);
  screen.FillBlock(3, 3, 200);  // the same cell's lower half
  screen.FillBlock(6, 5, 201);
  out.text.clear();
  picture.Draw(screen.Converter(), out);
  // Applied to the same terminal as the first drawing, since a redraw only makes sense on top of
  // the cells already there.
  EXPECT_EQ(terminal.Apply(out.text), 2);
  EXPECT_EQ(terminal.At(3, 1).top, screen.Colour(200));
  EXPECT_EQ(terminal.At(3, 1).bottom, screen.Colour(200));
  EXPECT_EQ(terminal.At(6, 2).bottom, screen.Colour(201));
  // The cell is written whole, so its unchanged upper half must come out again in its old colour.
  EXPECT_EQ(terminal.At(6, 2).top, screen.BlockColour(6, 4));
  EXPECT_EQ(terminal.At(5, 2).bottom, screen.BlockColour(5, 5));
}

TEST(TerminalPicture, WiderTerminalShowsThePictureFourByThreeWithBlackAround) {
  BlockScreen screen;
  TerminalPicture picture;
  picture.Resize(20, 3);  // 20 x 6 half cells: the picture takes 8 x 6 from column 6
  TextCollector out;
  picture.Draw(screen.Converter(), out);
  MiniTerminal terminal(20, 3);
  // All 20 * 3 cells are written: the border is painted black and not left as it was.
  EXPECT_EQ(terminal.Apply(out.text), 60);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 20; ++column) {
      const bool inside = column >= 6 && column < 14;
      EXPECT_EQ(terminal.At(column, row).top, inside ? screen.BlockColour(column - 6, 2 * row) : 0u);
      EXPECT_EQ(terminal.At(column, row).bottom, inside ? screen.BlockColour(column - 6, 2 * row + 1) : 0u);
    }
  }
}

TEST(TerminalPicture, ResizeDrawsEveryCellAgain) {
  BlockScreen screen;
  TerminalPicture picture;
  picture.Resize(8, 3);
  TextCollector out;
  picture.Draw(screen.Converter(), out);
  // The size is the same as before, yet the call must make the picture forget what it has drawn;
  // the new, empty terminal below then receives all 24 cells.
  picture.Resize(8, 3);
  out.text.clear();
  picture.Draw(screen.Converter(), out);
  MiniTerminal terminal(8, 3);
  EXPECT_EQ(terminal.Apply(out.text), 24);
}

}  // namespace
}  // namespace machine
