// Writes the animations the browser tests play into a directory: three frames and a ring frame
// at 8, 16 and 24 bits (full-screen sizes, so the canvas shows the frame whole), one too wide
// for any screen mode, and one whose second frame record is damaged.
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
  return 0;
}
