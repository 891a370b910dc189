// Candidates for a changed picture: the delta against the previous one, a full run-length picture and
// the raw picture (FLI_COPY); the smallest body wins. A run-length body takes at least three bytes a
// row, so a delta below that is taken without coding the others.
#include "tools/flicmake/frame_coder.h"

#include <optional>

namespace flicmake {
namespace {

bool Deep(Form form) { return form == Form::kDeep16 || form == Form::kDeep24; }

flicwriter::Chunk FullPicture(Form form, const flicwriter::Picture& picture) {
  return Deep(form) ? flicwriter::SmallestDeepBrun(picture) : flicwriter::SmallestByteRun(picture);
}

std::optional<flicwriter::Chunk> Delta(Form form, const flicwriter::Picture& previous,
                                       const flicwriter::Picture& next) {
  switch (form) {
    case Form::kFli8:
      return flicwriter::SmallestDeltaFli(previous, next);
    case Form::kFlc8:
      return flicwriter::SmallestDeltaFlc(previous, next);
    default:
      return flicwriter::SmallestDeepLc(previous, next);
  }
}

// ffmpeg decodes FLI_COPY as the viewer does only for widths that are a multiple of 4 at 8 bits and
// even at 16 and 24 bits (a 24-bit row of an odd number of bytes, or any other width, comes out
// differently), so the raw form is a candidate only there.
bool RawAllowed(Form form, const flicwriter::Picture& picture) {
  return picture.width % (Deep(form) ? 2 : 4) == 0;
}

// Packets of the entries that differ from the viewer's starting table, which is all black at 6 bits: a
// packet costs two bytes, an entry three, so every unchanged entry ends a packet.
std::vector<flicwriter::PaletteChange> ChangedEntries(const std::vector<std::uint8_t>& palette) {
  std::vector<flicwriter::PaletteChange> packets;
  std::size_t cursor = 0;
  bool open = false;
  for (std::size_t e = 0; e < palette.size() / 3; ++e) {
    const std::uint8_t* entry = &palette[3 * e];
    if ((entry[0] | entry[1] | entry[2]) >> 2 == 0) {
      open = false;
      continue;
    }
    if (!open) packets.push_back(flicwriter::PaletteChange{static_cast<std::uint8_t>(e - cursor), {}});
    open = true;
    packets.back().rgb.insert(packets.back().rgb.end(), entry, entry + 3);
    cursor = e + 1;
  }
  return packets;
}

}  // namespace

std::vector<flicwriter::Chunk> FirstFrameChunks(Form form, const flicwriter::Picture& picture,
                                                const std::vector<std::uint8_t>& palette) {
  std::vector<flicwriter::Chunk> chunks;
  if (!Deep(form)) {
    std::vector<flicwriter::PaletteChange> packets = ChangedEntries(palette);
    if (form == Form::kFli8) {
      for (flicwriter::PaletteChange& packet : packets)
        for (std::uint8_t& c : packet.rgb) c = static_cast<std::uint8_t>(c >> 2);
      chunks.push_back(flicwriter::Color64(packets));
    } else {
      chunks.push_back(flicwriter::Color256(packets));
    }
  }
  chunks.push_back(FullPicture(form, picture));
  return chunks;
}

std::vector<flicwriter::Chunk> ChangeChunks(Form form, const flicwriter::Picture& previous,
                                            const flicwriter::Picture& next) {
  if (previous.pixels == next.pixels) return {};
  const std::size_t runLengthFloor = static_cast<std::size_t>(next.height) * (2 + next.bytesPerPixel);
  std::optional<flicwriter::Chunk> best = Delta(form, previous, next);
  if (best && best->body.size() < runLengthFloor) return {*best};
  flicwriter::Chunk full = FullPicture(form, next);
  if (!best || full.body.size() < best->body.size()) best = std::move(full);
  if (RawAllowed(form, next) && next.pixels.size() < best->body.size()) best = flicwriter::FliCopy(next);
  return {*best};
}

}  // namespace flicmake
