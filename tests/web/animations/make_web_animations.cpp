// Writes the animations the browser tests play into a directory: three frames and a ring frame
// at 8, 16 and 24 bits (full-screen sizes, so the canvas shows the frame whole), one too wide
// for any screen mode, one whose second frame record is damaged, and ten frames at each delay
// of the pacing test (paced14.flc ... paced171.flc, pacedfli.flc at FLI speed 5).
#include <cstdio>
#include <string>

#include "tools/flicwriter/moving_bands.h"

using flicwriter::MovingBandsAnimation;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_web_animations DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  flicwriter::WriteFile(dir + "/depth8.flc", flicwriter::Serialize(MovingBandsAnimation(320, 200, 8, 3, 40)));
  flicwriter::WriteFile(dir + "/depth16.flc",
                        flicwriter::Serialize(MovingBandsAnimation(640, 480, 16, 3, 40)));
  flicwriter::WriteFile(dir + "/depth24.flc",
                        flicwriter::Serialize(MovingBandsAnimation(320, 200, 24, 3, 40)));
  flicwriter::WriteFile(dir + "/wide.flc", flicwriter::Serialize(MovingBandsAnimation(1025, 768, 8, 1, 40)));
  flicwriter::Flic damaged = MovingBandsAnimation(320, 200, 8, 3, 40);
  damaged.records[1].magic = 0x1234;
  flicwriter::WriteFile(dir + "/damaged.flc", flicwriter::Serialize(damaged));
  for (const std::uint32_t delay : {14u, 43u, 72u, 171u}) {
    // The 43 ms file is 640x480, as in the measurements it comes from.
    const bool large = delay == 43;
    flicwriter::WriteFile(
        dir + "/paced" + std::to_string(delay) + ".flc",
        flicwriter::Serialize(MovingBandsAnimation(large ? 640 : 320, large ? 480 : 200, 8, 10, delay)));
  }
  flicwriter::Flic fli = MovingBandsAnimation(320, 200, 8, 10, 5);
  fli.magic = 0xAF11;
  flicwriter::WriteFile(dir + "/pacedfli.flc", flicwriter::Serialize(fli));
  return 0;
}
