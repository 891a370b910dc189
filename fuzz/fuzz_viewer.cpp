// The libFuzzer target: the first input byte picks the card and the speed, the rest is a FLIC,
// attached to a stand-in viewer as the builder attaches it and played with bounds. The exit code
// and the console are ignored: the sanitizers judge the buffers, and a read outside the animation
// or a change of video memory outside its frame counts as a crash too.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/bounded_play.h"
#include "fuzz/test_cards.h"
#include "fuzz/watched_machine.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

// One self-viewing file per fuzzing process, in memory where the system offers it.
struct OwnFile {
  std::string path = (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                          : std::filesystem::temp_directory_path()) /
                     ("anipak-fuzz-" + std::to_string(::getpid()) + ".exe");
  ~OwnFile() { std::filesystem::remove(path); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<robustness::TestCard> cards = robustness::TestCards();
  static const OwnFile own;
  if (size == 0) return 0;
  const robustness::TestCard& card = cards[data[0] % cards.size()];
  const bool ownSpeed = data[0] / cards.size() % 2 == 1;
  const flicwriter::Bytes standInViewer = {'M', 'Z', 0x90, 0x90};
  const flicwriter::Bytes flic(data + 1, data + size);
  flicwriter::WriteFile(own.path, flicwriter::SelfViewing(standInViewer, flic));
  // One machine per card for the whole fuzzing process, reset before each run: a new one would
  // cost more than most runs.
  static std::vector<std::unique_ptr<robustness::WatchedMachine>> machines(cards.size());
  std::unique_ptr<robustness::WatchedMachine>& slot = machines[data[0] % cards.size()];
  if (slot == nullptr) slot = std::make_unique<robustness::WatchedMachine>(card.config);
  robustness::WatchedMachine& machine = *slot;
  machine.Reset();
  machine.WatchFrameOf(flic);
  robustness::PlayBounded(machine, own.path, ownSpeed);
  const auto flicStart = static_cast<std::int32_t>(standInViewer.size());
  const bool readOutside = std::any_of(machine.reads.begin(), machine.reads.end(), [&](const auto& read) {
    return !robustness::ReadInsideFlic(read, flicStart, flicStart + static_cast<std::int32_t>(flic.size()));
  });
  if (readOutside || !machine.writesOutsideFrame.empty()) __builtin_trap();
  return 0;
}
