// The libFuzzer target of the bare viewer's named file (anivu FILE): the first input byte picks
// the card and the speed, the rest is the FLIC file named on the command line of a viewer with no
// animation attached. Only the named file's reads are judged: they stay inside it.
#include <cstdint>

#include "fuzz/bounded_play.h"
#include "fuzz/viewer_harness.h"
#include "tools/flicwriter/flic_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const robustness::ProcessFile bareViewer(".exe");
  static const robustness::ProcessFile named(".flc");
  static const bool written =
      (flicwriter::WriteFile(bareViewer.path, {'M', 'Z', 0x90, 0x90, 0, 0, 0, 0}), true);
  (void)written;
  if (size == 0) return 0;
  const flicwriter::Bytes flic(data + 1, data + size);
  flicwriter::WriteFile(named.path, flic);
  const robustness::PickedRun run = robustness::PickRun(data[0]);
  run.machine.WatchFrameOf(flic);
  run.machine.WatchReadsOf(named.path);
  robustness::PlayBounded(run.machine, bareViewer.path, run.ownSpeed, robustness::kEscAtKeyTest, named.path);
  // The named file has no trailer: every read lies inside it.
  robustness::TrapOnStrayAccess(run.machine, 0, static_cast<std::int32_t>(flic.size()));
  return 0;
}
