// What the viewer's fuzz targets share: the machine and speed the input's first byte picks, and
// the checks after a run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/process_file.h"
#include "fuzz/test_cards.h"
#include "fuzz/watched_machine.h"

namespace robustness {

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
