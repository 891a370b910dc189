// The libFuzzer target of the web face's own-file reading: the first input byte picks the card and
// the speed, the rest is the file dropped on the viewer page (a FLIC, or a program whose trailer
// points at one). The page's file-reading functions are stood in for natively over the input; the
// face's reads must stay inside the page's file and deliver the bytes the viewer is promised: the
// program as it is, or the FLIC behind a zero stand-in for the viewer, with the trailer after it.
// The viewer then plays the own file through the face, reading only its animation.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz/bounded_play.h"
#include "fuzz/viewer_harness.h"
#include "platform/web/own_file.h"
#include "platform/web/page_bridge.h"
#include "tools/flicwriter/flic_writer.h"

namespace {

std::span<const std::uint8_t> pageFile;

constexpr std::uint32_t kStandIn = 16;  // the zero bytes in front of a FLIC taken as it is

// Where the animation lies: from `start` in the own file, as `bytes` of the page's file.
struct Animation {
  std::int32_t start = 0;
  std::span<const std::uint8_t> bytes;
};

// The own file as the face must show it, read whole in pieces whose sizes the input's bytes give.
Animation CheckOwnFileImage() {
  const std::uint32_t size = web::OwnFileSize();
  flicwriter::Bytes expected;
  Animation animation{static_cast<std::int32_t>(kStandIn), pageFile};
  if (size == pageFile.size()) {
    expected.assign(pageFile.begin(), pageFile.end());
    std::memcpy(&animation.start, pageFile.data() + size - 4, 4);
    animation.bytes = pageFile.subspan(static_cast<std::uint32_t>(animation.start),
                                       size - 4 - static_cast<std::uint32_t>(animation.start));
  } else if (size == pageFile.size() + kStandIn + 4) {
    expected.assign(kStandIn, 0);
    expected.insert(expected.end(), pageFile.begin(), pageFile.end());
    for (std::uint32_t i = 0; i < 4; ++i) expected.push_back(static_cast<std::uint8_t>(kStandIn >> 8 * i));
  } else {
    __builtin_trap();
  }
  flicwriter::Bytes got(size);
  for (std::uint32_t at = 0, piece = 0; at < size; ++piece) {
    const std::uint32_t count = 1 + (piece < pageFile.size() ? pageFile[piece] * 37u % 4096 : 4095);
    const std::uint32_t delivered = web::ReadOwnFile(at, got.data() + at, count);
    if (delivered != std::min(count, size - at)) __builtin_trap();
    at += delivered;
  }
  std::uint8_t past = 0;
  if (got != expected || web::ReadOwnFile(size, &past, 1) != 0) __builtin_trap();
  return animation;
}

}  // namespace

// The page's functions over the input; a read past the page's file is the face's fault.
extern "C" std::uint32_t anivu_file_size() { return static_cast<std::uint32_t>(pageFile.size()); }
extern "C" void anivu_file_read(std::uint8_t* destination, std::uint32_t offset, std::uint32_t count) {
  if (offset > pageFile.size() || count > pageFile.size() - offset) __builtin_trap();
  std::memcpy(destination, pageFile.data() + offset, count);
}
// The input is a file dropped on the viewer page, so the page's test of a FLIC runs too.
extern "C" bool anivu_file_opened() { return true; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kPageName = "anivu.html";
  if (size == 0) return 0;
  pageFile = {data + 1, size - 1};
  web::SetOwnFileName(kPageName);
  const Animation animation = CheckOwnFileImage();
  const robustness::PickedRun run = robustness::PickRun(data[0]);
  run.machine.WatchFrameOf(animation.bytes);
  robustness::PlayBounded(run.machine, kPageName, run.ownSpeed);
  robustness::TrapOnStrayAccess(run.machine, animation.start,
                                animation.start + static_cast<std::int32_t>(animation.bytes.size()));
  return 0;
}
