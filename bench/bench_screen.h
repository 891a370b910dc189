// The screen the viewer sets for an animation of a given size and depth on the headless machine,
// with chunk bodies loaded into the frame data reader as whole frames: the stage of the micro
// benchmarks, which run the viewer's own decoders on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

namespace bench {

class BenchScreen {
 public:
  BenchScreen(std::uint16_t width, std::uint16_t height, std::uint16_t depth,
              const machine::CardConfig& card = machine::CardConfig::HostDefault());
  ~BenchScreen();
  BenchScreen(const BenchScreen&) = delete;
  BenchScreen& operator=(const BenchScreen&) = delete;

  // The frame bodies that Load chooses from. Bodies of more than one load (65,535 bytes) are
  // kept in a file, which the reader then reads part by part as the viewer reads its own file.
  void SetBodies(const std::vector<flicwriter::Bytes>& bodies);
  // Makes body `index` the loaded data of the current frame: a copy into FrameDataBuffer, or,
  // for a body kept in the file, the frame's first load from it.
  void Load(std::size_t index);
  // Runs `decoder` on the body last loaded, from its first byte; false when it ran out of data.
  bool Decode(void (*decoder)(ViewerContext&));

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  struct Body {
    flicwriter::Bytes bytes;  // empty for a body in the file
    std::int32_t size = 0;
    std::int32_t filePosition = 0;
  };
  std::vector<Body> bodies_;
  std::string path_;  // the file of the large bodies, or empty
  std::size_t loaded_ = 0;
};

}  // namespace bench
