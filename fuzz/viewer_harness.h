// What the viewer's fuzz targets share: the file each fuzzing process writes its input to, the
// machine and speed the input's first byte picks, and the checks after a run.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/test_cards.h"
#include "fuzz/watched_machine.h"

namespace robustness {

// A file of this fuzzing process (in memory where the system offers it), removed at its end.
struct ProcessFile {
  explicit ProcessFile(const std::string& suffix)
      : path((std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path()) /
             ("anipak-fuzz-" + std::to_string(::getpid()) + suffix)) {}
  ~ProcessFile() { std::filesystem::remove(path); }
  std::string path;
};

// The run the selector byte picks: `byte % 8` the card, `byte / 8 % 2` the speed.
struct PickedRun {
  WatchedMachine& machine;
  bool ownSpeed;
};

// One machine per card for the whole fuzzing process, reset before each run: a new one would
// cost more than most runs.
inline PickedRun PickRun(std::uint8_t selector) {
  static const std::vector<TestCard> cards = TestCards();
  static std::vector<std::unique_ptr<WatchedMachine>> machines(cards.size());
  std::unique_ptr<WatchedMachine>& slot = machines[selector % cards.size()];
  if (slot == nullptr) slot = std::make_unique<WatchedMachine>(cards[selector % cards.size()].config);
  slot->Reset();
  return {*slot, selector / cards.size() % 2 == 1};
}

// A read of the watched file outside [flicStart, flicEnd) and its trailer, or video memory
// changed outside the frame, counts as a crash.
inline void TrapOnStrayAccess(const WatchedMachine& machine, std::int32_t flicStart, std::int32_t flicEnd) {
  const bool readOutside = std::any_of(machine.reads.begin(), machine.reads.end(), [&](const auto& read) {
    return !ReadInsideFlic(read, flicStart, flicEnd);
  });
  if (readOutside || !machine.writesOutsideFrame.empty()) __builtin_trap();
}

}  // namespace robustness
