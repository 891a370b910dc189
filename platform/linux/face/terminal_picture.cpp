#include "platform/linux/face/terminal_picture.h"

#include "common/decimal.h"
#include "machine/screen/screen_fit.h"

namespace machine {

namespace {

constexpr std::string_view kUpperHalfBlock = "\xE2\x96\x80";

// `value` (0 or more) in decimal, then `end`.
void AppendNumber(TextSink& out, int value, char end) {
  char text[kMaxDecimalDigits + 1];
  text[kMaxDecimalDigits] = end;
  const char* first = DecimalDigits(static_cast<std::uint64_t>(value), text + kMaxDecimalDigits);
  out.Append(std::string_view(first, static_cast<std::size_t>(text + sizeof text - first)));
}

// The colour's parameters of a colour-setting sequence, `end` after them.
void AppendColour(TextSink& out, std::string_view kind, std::uint32_t rgb, char end) {
  out.Append(kind);
  AppendNumber(out, static_cast<int>(rgb >> 16 & 0xFF), ';');
  AppendNumber(out, static_cast<int>(rgb >> 8 & 0xFF), ';');
  AppendNumber(out, static_cast<int>(rgb & 0xFF), end);
}

}  // namespace

void TerminalPicture::Resize(int columns, int rows) {
  columns_ = columns < 1 ? 1 : columns;
  rows_ = rows < 1 ? 1 : rows;
  shown_.assign(static_cast<std::size_t>(columns_) * rows_, Cell{});
  drawAll_ = true;
}

int TerminalPicture::SourceIndex(int position, int start, int length, int source) {
  if (position < start || position >= start + length) return -1;
  return static_cast<int>((static_cast<long long>(position - start) * 2 + 1) * source / (2LL * length));
}

// The two pixels of a cell are half cells, taken as square: the picture is fitted to
// columns x (2 * rows) of them.
void TerminalPicture::Draw(const ScreenConverter& screen, TextSink& out) {
  if (columns_ == 0 || screen.Width() == 0 || screen.Height() == 0) return;
  const FitRect fit = FitFourByThree(columns_, rows_ * 2);
  sourceColumn_.resize(columns_);
  for (int c = 0; c < columns_; ++c) sourceColumn_[c] = SourceIndex(c, fit.x, fit.width, screen.Width());
  upper_.resize(screen.Width());
  lower_.resize(screen.Width());
  cursorColumn_ = cursorRow_ = -1;
  foreground_ = background_ = -1;

  for (int row = 0; row < rows_; ++row) {
    const int upperRow = SourceIndex(2 * row, fit.y, fit.height, screen.Height());
    const int lowerRow = SourceIndex(2 * row + 1, fit.y, fit.height, screen.Height());
    if (upperRow >= 0) screen.ConvertRow(static_cast<std::uint16_t>(upperRow), upper_.data());
    if (lowerRow >= 0) screen.ConvertRow(static_cast<std::uint16_t>(lowerRow), lower_.data());
    for (int column = 0; column < columns_; ++column) {
      const int x = sourceColumn_[column];
      Cell cell;
      if (x >= 0 && upperRow >= 0) cell.top = upper_[x];
      if (x >= 0 && lowerRow >= 0) cell.bottom = lower_[x];
      Cell& shown = shown_[static_cast<std::size_t>(row) * columns_ + column];
      if (!drawAll_ && shown == cell) continue;
      AppendCell(column, row, cell, out);
      shown = cell;
    }
  }
  drawAll_ = false;
}

// A cell of one colour is a blank on that background, so only the background is needed.
void TerminalPicture::AppendCell(int column, int row, Cell cell, TextSink& out) {
  if (column != cursorColumn_ || row != cursorRow_) {
    out.Append("\x1B[");
    AppendNumber(out, row + 1, ';');
    AppendNumber(out, column + 1, 'H');
  }
  const bool blank = cell.top == cell.bottom;
  const bool newForeground = !blank && foreground_ != cell.top;
  const bool newBackground = background_ != cell.bottom;
  if (newForeground || newBackground) {
    out.Append("\x1B[");
    if (newForeground) AppendColour(out, "38;2;", cell.top, newBackground ? ';' : 'm');
    if (newBackground) AppendColour(out, "48;2;", cell.bottom, 'm');
    if (newForeground) foreground_ = cell.top;
    background_ = cell.bottom;
  }
  out.Append(blank ? std::string_view(" ") : kUpperHalfBlock);
  // After the last column the terminal waits to wrap: its cursor position is not one to build on.
  cursorRow_ = row;
  cursorColumn_ = column + 1 < columns_ ? column + 1 : -1;
}

}  // namespace machine
