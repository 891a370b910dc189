// Animations for the oracle tests, made by the FLIC writer from random pictures: each frame is
// described by how its picture is coded and which palette chunk goes with it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace oracle {

enum class Coding {
  kByteRun,   // a new picture, BYTE_RUN
  kFliCopy,   // a new picture, FLI_COPY
  kDeepBrun,  // a new picture, DEEP_BRUN
  kDeltaFlc,  // the last picture changed in places, DELTA_FLC
  kDeltaFli,  // the same, DELTA_FLI
  kDeepLc,    // the same, DEEP_LC
  kBlack,     // every pixel 0, BLACK
  kEmpty,     // a record without chunks
};

enum class PaletteChunk { kNone, kFull256, kFull64, kPartial256, kPartial64 };

struct FrameRecipe {
  Coding coding = Coding::kByteRun;
  PaletteChunk palette = PaletteChunk::kNone;
  bool noise = false;  // a new picture of pure noise instead of runs and noise
  // A postage stamp chunk of this many body bytes first, when not 0; a large one moves the picture
  // chunk's data across the end of the first 65,535 bytes the viewer loads of the frame.
  std::uint16_t pstampBytes = 0;
};

struct SceneRecipe {
  std::uint16_t magic = 0xAF12;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t depth = 8;
  std::uint32_t seed = 1;
  std::vector<FrameRecipe> frames;  // records 0 to frames - 1; the ring frame shows record 0's picture
};

struct Scene {
  flicwriter::Flic flic;
  std::vector<flicwriter::Picture> pictures;  // the writer's picture after each of the records
};

Scene BuildScene(const SceneRecipe& recipe);

}  // namespace oracle
