// Writes the bundled demo animations with the project's FLIC writer: a 320x200 8-bit animation
// whose colours cycle through the palette while a ball bounces over it, and a 640x480 16-bit
// one with a moving colour bar.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/flicwriter/flic_writer.h"

namespace {

using flicwriter::Flic;
using flicwriter::Frame;
using flicwriter::Picture;

constexpr int kFrames = 90;

std::vector<std::uint8_t> CyclingPalette(int shift) {
  std::vector<std::uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) {
    const double t = (i + shift) % 256 / 256.0 * 6.283185307;
    rgb[3 * i + 0] = static_cast<std::uint8_t>(127.5 + 127.5 * std::sin(t));
    rgb[3 * i + 1] = static_cast<std::uint8_t>(127.5 + 127.5 * std::sin(t + 2.094));
    rgb[3 * i + 2] = static_cast<std::uint8_t>(127.5 + 127.5 * std::sin(t + 4.189));
  }
  rgb[0] = rgb[1] = rgb[2] = 255;  // index 0: the ball, white in every frame
  return rgb;
}

Picture PlasmaWithBall(int frame) {
  Picture p = Picture::Filled(320, 200, 1, 0);
  const double bx = 160 + 120 * std::sin(frame * 0.07);
  const double by = 100 + 70 * std::fabs(std::cos(frame * 0.11));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double v = std::sin(x * 0.045) + std::sin(y * 0.06) + std::sin((x + y) * 0.03);
      std::uint8_t index = static_cast<std::uint8_t>(1 + (v + 3.0) / 6.0 * 254.0);
      if ((x - bx) * (x - bx) + (y - by) * (y - by) < 18 * 18) index = 0;
      p.Row(static_cast<std::uint16_t>(y))[x] = index;
    }
  }
  return p;
}

// Hicolor animations play on a 15-bit screen where the card has one (it is tried first), so the
// demo's pixels are RGB555.
std::uint16_t Rgb555(int r, int g, int b) {
  return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

Picture HicolorBar(int frame) {
  Picture p = Picture::Filled(640, 480, 2, 0);
  const int barX = (frame * 12) % 720 - 80;
  for (int y = 0; y < 480; ++y) {
    std::uint8_t* row = p.Row(static_cast<std::uint16_t>(y));
    for (int x = 0; x < 640; ++x) {
      std::uint16_t c = Rgb555(x * 255 / 639, y * 255 / 479, 128);
      if (x >= barX && x < barX + 80) c = Rgb555(255, 255 - y * 255 / 479, 40);
      row[2 * x] = static_cast<std::uint8_t>(c);
      row[2 * x + 1] = static_cast<std::uint8_t>(c >> 8);
    }
  }
  return p;
}

// Frame 0 whole, then deltas, then the ring frame back to frame 0's picture.
template <typename MakePicture, typename AddPalette>
Flic Animate(Flic flic, MakePicture make, AddPalette palette) {
  Picture previous = make(0);
  Frame first;
  palette(first, 0);
  first.chunks.push_back(flic.depth == 8 ? flicwriter::ByteRun(previous) : flicwriter::DeepBrun(previous));
  flic.records.push_back(first);
  const Picture start = previous;
  for (int i = 1; i <= kFrames; ++i) {
    const Picture next = i == kFrames ? start : make(i);
    Frame f;
    palette(f, i % kFrames);
    f.chunks.push_back(flic.depth == 8 ? flicwriter::DeltaFlc(previous, next)
                                       : flicwriter::DeepLc(previous, next));
    flic.records.push_back(f);
    previous = next;
  }
  return flic;
}

bool Write(const std::string& path, const Flic& flic) {
  flicwriter::WriteFile(path, flicwriter::Serialize(flic));
  std::printf("wrote %s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_demo OUTDIR\n");
    return 1;
  }
  const std::string dir = argv[1];

  Flic vga;
  vga.width = 320;
  vga.height = 200;
  vga.depth = 8;
  vga.speed = 50;
  Write(dir + "/demo.flc", Animate(vga, PlasmaWithBall, [](Frame& f, int i) {
          f.chunks.push_back(flicwriter::FullPalette256(CyclingPalette(i * 3)));
        }));

  Flic hicolor;
  hicolor.width = 640;
  hicolor.height = 480;
  hicolor.depth = 16;
  hicolor.speed = 40;
  Write(dir + "/demo16.flc", Animate(hicolor, HicolorBar, [](Frame&, int) {}));
  return 0;
}
