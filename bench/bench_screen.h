// The screen the viewer sets for an animation of a given size and depth on the headless machine,
// with a chunk body loaded into the frame data reader as a whole frame: the stage of the micro
// benchmarks, which run the viewer's own decoders on it.
#pragma once

#include <cstdint>

#include "platform/headless/headless.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

namespace bench {

class BenchScreen {
 public:
  BenchScreen(std::uint16_t width, std::uint16_t height, std::uint16_t depth);
  ~BenchScreen();
  BenchScreen(const BenchScreen&) = delete;
  BenchScreen& operator=(const BenchScreen&) = delete;

  // Makes `body` (at most 65,535 bytes) the loaded data of the current frame.
  void Load(const flicwriter::Bytes& body);
  // Runs `decoder` on the body last loaded, from its first byte; false when it ran out of data.
  bool Decode(void (*decoder)(ViewerContext&));

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  std::int32_t loaded_ = 0;
};

}  // namespace bench
