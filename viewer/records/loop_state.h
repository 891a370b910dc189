// Where the animation lies in the viewer's own file and where the frame loop stands.
#pragma once

#include <cstdint>

#include "machine/machine.h"

struct AnimationFile {
  machine::FileHandle FlicFile = machine::kNoFile;
  std::int32_t FlicStart = 0;           // file offset of the FLIC's first byte (the trailer's value)
  std::int32_t FlicEnd = 0;             // file offset where the FLIC's data ends (the trailer begins)
  std::int32_t HeaderEnd = 0;           // file position just after the 128-byte header
  std::int32_t FirstFramePosition = 0;  // file position of frame record 0
  std::int32_t HeaderDelay = 0;         // the animation's own frame delay, ms
};

struct LoopState {
  std::int32_t FrameIndex = 0;  // record to read next; wider than the design's 16 bits
  std::int32_t PassCount = 0;
  bool StopRequested = false;
  std::int32_t FramePosition = 0;
  std::int32_t SecondFramePosition = 0;
  std::int32_t RestartPosition = 0;
  std::int32_t CutFrame = -1;  // the first record the FLIC's data ends in; -1: none
};
