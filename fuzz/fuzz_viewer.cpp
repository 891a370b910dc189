// The libFuzzer target: the first input byte picks the card and the speed, the rest is a FLIC,
// attached to a stand-in viewer as the builder attaches it and played with bounds. The exit code
// and the console are ignored: the sanitizers judge the buffers, and a read outside the animation
// or a change of video memory outside its frame counts as a crash too.
#include <cstdint>

#include "fuzz/bounded_play.h"
#include "fuzz/viewer_harness.h"
#include "tools/flicwriter/flic_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const robustness::ProcessFile own(".exe");
  if (size == 0) return 0;
  const flicwriter::Bytes standInViewer = {'M', 'Z', 0x90, 0x90};
  const flicwriter::Bytes flic(data + 1, data + size);
  flicwriter::WriteFile(own.path, flicwriter::SelfViewing(standInViewer, flic));
  const robustness::PickedRun run = robustness::PickRun(data[0]);
  run.machine.WatchFrameOf(flic);
  robustness::PlayBounded(run.machine, own.path, run.ownSpeed);
  const auto flicStart = static_cast<std::int32_t>(standInViewer.size());
  robustness::TrapOnStrayAccess(run.machine, flicStart, flicStart + static_cast<std::int32_t>(flic.size()));
  return 0;
}
