// Mode 13h on the headless machine and the VGA frame path playing FLIC records onto it, for the
// VGA decoder tests. The screen starts filled with a sentinel so that untouched bytes show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

namespace vgatest {

using flicwriter::Bytes;
using flicwriter::ByteSink;
using flicwriter::Chunk;
using flicwriter::Picture;

inline constexpr std::uint8_t kSentinel = 0xEE;
inline constexpr std::size_t kScreenBytes = 64000;

// A 320x200 animation of the given records.
flicwriter::Flic Animation(std::vector<flicwriter::Frame> records, std::uint16_t height = 200);
// A 320x200 animation of one record holding these chunks.
flicwriter::Flic OneFrame(std::vector<Chunk> chunks);
// A DELTA_FLI chunk that stores `value` at offset 0 of row 0: proof that the reader stood on the
// chunk header that follows the chunk before it.
Chunk Marker(std::uint8_t value);

class VgaRig {
 public:
  VgaRig();
  ~VgaRig();

  // Plays the records of `flic` in order through DecodeVgaFrame, calling `afterFrame` with the
  // record's index after each one. Returns the exit code when the program ended, else -1.
  int Play(const flicwriter::Flic& flic, const std::function<void(int)>& afterFrame = {});
  // The same with FrameDataBuffer replaced by a heap block of exactly the one record's body, so
  // that any read past the loaded bytes is an AddressSanitizer error.
  int PlayExactBuffer(const flicwriter::Flic& flic);

  // The 64,000 bytes of the screen, and the whole 64 KiB window.
  Bytes Screen();
  const std::uint8_t* Window();
  // Offsets of the window whose byte is no longer the sentinel.
  std::vector<std::size_t> Changed();
  void Paint(const Picture& picture);
  bool LastFrameComplete() const { return complete_; }

  machine::HeadlessMachine machine;
  ViewerContext ctx{machine};

 private:
  std::string WriteAnimation(const flicwriter::Flic& flic);

  testsupport::ScratchDir dir_;
  int files_ = 0;
  bool complete_ = false;
};

}  // namespace vgatest
