// The picture as terminal character cells: each cell shows two pixels, the upper one in the
// colour of the upper half block (U+2580), the lower one as the background, in 24-bit colour.
// A redraw writes only the cells that changed, with colours and cursor moves only where needed.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/plain_array.h"
#include "machine/screen/screen_converter.h"

namespace machine {

// Where the text of a drawing goes.
class TextSink {
 public:
  virtual void Append(std::string_view text) = 0;

 protected:
  ~TextSink() = default;
};

class TerminalPicture {
 public:
  // A terminal of `columns` x `rows` cells; the next Draw writes every cell.
  void Resize(int columns, int rows);
  // Samples the screen into the cells (4:3, centred, black around it) and appends to `out`
  // what brings the terminal from the cells drawn before to these.
  void Draw(const ScreenConverter& screen, TextSink& out);

 private:
  struct Cell {
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    bool operator==(const Cell&) const = default;
  };
  // The source pixel shown at `position` of an output `length` long that shows `source`
  // pixels from `start` on, or -1 outside.
  static int SourceIndex(int position, int start, int length, int source);
  void AppendCell(int column, int row, Cell cell, TextSink& out);

  int columns_ = 0;
  int rows_ = 0;
  PlainArray<Cell> shown_;
  bool drawAll_ = true;
  PlainArray<int> sourceColumn_;
  PlainArray<std::uint32_t> upper_;
  PlainArray<std::uint32_t> lower_;
  // What the terminal stands at while a draw is written; -1: not known.
  int cursorColumn_ = -1;
  int cursorRow_ = -1;
  std::int64_t foreground_ = -1;
  std::int64_t background_ = -1;
};

}  // namespace machine
