// Writes the animations the DOS tests play: every depth at the screen sizes the viewer chooses
// modes for, a 10-frame file for the pacing test, 20-frame files for the table of frame delays
// and a file whose second frame has a bad magic.
// Each picture changes from frame to frame, so the delta chunks draw.
#include <cstdio>
#include <string>

#include "tools/flicwriter/moving_bands.h"

namespace {

using flicwriter::Flic;
using flicwriter::MovingBandsAnimation;

void Write(const std::string& path, const Flic& flic) {
  flicwriter::WriteFile(path, flicwriter::Serialize(flic));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_dos_animations OUTDIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  Write(dir + "v8_320.flc", MovingBandsAnimation(320, 200, 8, 3, 0));
  Write(dir + "v8_640.flc", MovingBandsAnimation(640, 480, 8, 3, 0));
  Write(dir + "v8_1024.flc", MovingBandsAnimation(1024, 768, 8, 3, 0));
  Write(dir + "h16_640.flc", MovingBandsAnimation(640, 480, 16, 3, 0));
  Write(dir + "h16_800.flc", MovingBandsAnimation(800, 600, 16, 3, 0));
  Write(dir + "t24_320.flc", MovingBandsAnimation(320, 200, 24, 3, 0));
  Write(dir + "t24_640.flc", MovingBandsAnimation(640, 480, 24, 3, 0));
  Write(dir + "t24_800.flc", MovingBandsAnimation(800, 600, 24, 3, 0));
  Write(dir + "pace10.flc", MovingBandsAnimation(64, 40, 8, 10, 0));
  // The delays 14 and 71 ms come from FLI speeds (1/70 s), 43 and 72 ms from FLC speeds.
  Flic fli = MovingBandsAnimation(320, 200, 8, 20, 1);
  fli.magic = 0xAF11;
  Write(dir + "fli14.fli", fli);
  fli.speed = 5;
  Write(dir + "fli71.fli", fli);
  Write(dir + "flc72.flc", MovingBandsAnimation(320, 200, 8, 20, 72));
  Write(dir + "flc43.flc", MovingBandsAnimation(640, 480, 8, 20, 43));
  Flic bad = MovingBandsAnimation(64, 40, 8, 3, 0);
  bad.records[1].magic = 0x1234;
  Write(dir + "badframe.flc", bad);
  return 0;
}
