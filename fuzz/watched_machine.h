// What a viewer run did besides its console lines, beyond what the sanitizers see: the file
// bytes it read and the video memory it changed outside the animation's frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/video/video_card.h"
#include "platform/headless/headless.h"

namespace robustness {

// The animation's place on the screen the card shows: rows and the bytes of each row, as the
// viewer centres a frame smaller than the screen.
struct FrameArea {
  std::uint32_t firstRow = 0, rows = 0, firstByte = 0, bytes = 0, bytesPerLine = 0;
};

inline FrameArea AreaOnScreen(const machine::VideoCard& card, std::uint16_t width, std::uint16_t height) {
  if (card.Kind() == machine::ScreenKind::Vga) return {0, 200, 0, 320, 320};
  const std::uint32_t bytesPerPixel =
      machine::BytesPerPixelOf(static_cast<std::uint8_t>(card.BitsPerPixel()));
  FrameArea area;
  area.bytesPerLine = card.BytesPerLine();
  area.firstRow = height < card.Height() ? card.Height() / 2 - height / 2 : 0;
  area.firstByte = width < card.Width() ? (card.Width() / 2 - width / 2) * bytesPerPixel : 0;
  area.rows = height;
  area.bytes = width * bytesPerPixel;
  return area;
}

// The headless machine, noting the file bytes each read delivers (of every file, or of the one file
// named by WatchReadsOf) and, when a frame is watched,
// whether any byte of video memory outside the frame changed from the 0 the mode set left
// there (checked as the screen goes back to text mode).
class WatchedMachine : public machine::HeadlessMachine {
 public:
  // The card's memory outside window A is poisoned under AddressSanitizer.
  explicit WatchedMachine(const machine::CardConfig& card) : HeadlessMachine(Guarded(card)) {}

  void Reset() {
    HeadlessMachine::Reset();
    reads.clear();
    writesOutsideFrame.clear();
    watchFrame_ = false;
    watchedName_.clear();
    watchedFiles_.clear();
  }
  // From now on only the reads of files opened by this name are noted.
  void WatchReadsOf(std::string name) { watchedName_ = std::move(name); }

  machine::FileHandle OpenRead(std::string_view name) override {
    const machine::FileHandle file = HeadlessMachine::OpenRead(name);
    if (file != machine::kNoFile && (watchedName_.empty() || name == watchedName_))
      watchedFiles_.insert(file);
    return file;
  }
  void Close(machine::FileHandle file) override {
    watchedFiles_.erase(file);
    HeadlessMachine::Close(file);
  }
  void Read(machine::FileHandle file, void* destination, std::uint32_t count,
            std::uint32_t* delivered) override {
    const std::int32_t from = FilePos(file);
    HeadlessMachine::Read(file, destination, count, delivered);
    const std::int32_t to = FilePos(file);
    if (to > from && watchedFiles_.count(file) != 0) reads.emplace_back(from, to);
  }
  void TextMode() override {
    if (watchFrame_ && Card().Kind() != machine::ScreenKind::Text) NoteWritesOutsideFrame();
    HeadlessMachine::TextMode();
  }

  // Watches the surroundings of the frame the FLIC's header gives.
  void WatchFrameOf(std::span<const std::uint8_t> flic) {
    const auto word = [&](std::size_t at) {
      return at + 2 <= flic.size() ? static_cast<std::uint16_t>(flic[at] | flic[at + 1] << 8)
                                   : std::uint16_t{0};
    };
    watchFrame_ = true;
    frameWidth_ = word(8);
    frameHeight_ = word(10);
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> reads;  // [from, to) in file offsets
  std::vector<std::uint32_t> writesOutsideFrame;             // the first few addresses

 private:
  bool watchFrame_ = false;
  std::string watchedName_;                     // empty: every file
  std::set<machine::FileHandle> watchedFiles_;  // open and watched
  std::uint16_t frameWidth_ = 0, frameHeight_ = 0;

  static machine::CardConfig Guarded(machine::CardConfig card) {
    card.guardWindow = true;
    return card;
  }

  // Scans the memory between the frame's rows, in address order.
  void NoteWritesOutsideFrame() {
    const FrameArea area = AreaOnScreen(Card(), frameWidth_, frameHeight_);
    const std::uint32_t size = Card().MemorySize();
    std::uint32_t from = 0;
    for (std::uint32_t row = area.firstRow; row < area.firstRow + area.rows; ++row) {
      const std::uint32_t start = row * area.bytesPerLine + area.firstByte;
      NoteNonZero(from, std::min(start, size));
      from = start + area.bytes;
    }
    NoteNonZero(from, size);
  }

  // Compared a block at a time, bytes only in a block that is not all zero.
  void NoteNonZero(std::uint32_t from, std::uint32_t to) {
    static constexpr std::uint32_t kBlock = 4096;
    static const std::uint8_t kZeros[kBlock] = {};
    const machine::VideoCard::Unguarded whole(Card());
    const std::uint8_t* memory = Card().Memory();
    for (std::uint32_t block = from; block < to && writesOutsideFrame.size() < 4; block += kBlock) {
      const std::uint32_t end = std::min(block + kBlock, to);
      if (std::memcmp(memory + block, kZeros, end - block) == 0) continue;
      for (std::uint32_t a = block; a < end && writesOutsideFrame.size() < 4; ++a) {
        if (memory[a] != 0) writesOutsideFrame.push_back(a);
      }
    }
  }
};

// True when the read [from, to) lies in the animation or is the read of the trailer behind it.
inline bool ReadInsideFlic(const std::pair<std::int32_t, std::int32_t>& read, std::int32_t flicStart,
                           std::int32_t flicEnd) {
  const auto [from, to] = read;
  return (from >= flicStart && to <= flicEnd) || (from == flicEnd && to == flicEnd + 4);
}

}  // namespace robustness
