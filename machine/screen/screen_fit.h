// Where the picture goes on an output: the largest 4:3 rectangle that fits, centred, the rest
// left as black bars. Every screen mode is shown at the 4:3 shape of the monitors it was made
// for, so 320x200 keeps the tall pixels it had on them.
#pragma once

namespace machine {

struct FitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// `width` x `height` in square units of the output (window pixels, terminal half-cells).
inline FitRect FitFourByThree(int width, int height) {
  FitRect r;
  if (width <= 0 || height <= 0) return r;
  if (static_cast<long long>(width) * 3 <= static_cast<long long>(height) * 4) {
    r.width = width;
    r.height = static_cast<int>(static_cast<long long>(width) * 3 / 4);
  } else {
    r.height = height;
    r.width = static_cast<int>(static_cast<long long>(height) * 4 / 3);
  }
  if (r.width < 1) r.width = 1;
  if (r.height < 1) r.height = 1;
  r.x = (width - r.width) / 2;
  r.y = (height - r.height) / 2;
  return r;
}

}  // namespace machine
