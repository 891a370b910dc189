/*
 * Turns a recipe into an animation in memory, together with the writer's picture after each
 * described record, so that a decoder's output can be held against it. BuildScene takes the frame
 * recipes in order, makes the next picture, codes it from the one before and keeps both. A single
 * random generator, seeded from the recipe, is handed by reference through the helpers that draw
 * numbers. The order of the draws is therefore part of the result: an added or moved draw can
 * change later pictures and palettes for the same seed.
 */
#include "tests/oracle/scenes.h"

#include <random>
#include <stdexcept>

#include "tests/flicwriter/random_pictures.h"

namespace oracle {

namespace {

using flicwriter::Chunk;
using flicwriter::PaletteChange;
using flicwriter::Picture;

// A 15-bit pixel still fills a whole 16-bit word, hence two bytes. Depths not listed count as one
// byte.
std::uint16_t BytesPerPixelOfDepth(std::uint16_t depth) {
  switch (depth) {
    case 15:
    case 16:
      return 2;
    case 24:
      return 3;
    default:
      return 1;
  }
}

// The limit is inclusive: 63 gives 6-bit values and 255 whole bytes. The sum is worked out wider
// than a byte, so 255 leads to rng() % 256, not to a division by a wrapped zero.
std::vector<std::uint8_t> RandomComponents(std::mt19937& rng, std::size_t entries, std::uint8_t limit) {
  std::vector<std::uint8_t> rgb(entries * 3);
  for (std::uint8_t& c : rgb) c = static_cast<std::uint8_t>(rng() % (limit + 1u));
  return rgb;
}

// A few packets with skips between them, the entries they change kept within the 256.
std::vector<PaletteChange> PartialChanges(std::mt19937& rng, std::uint8_t limit) {
  std::vector<PaletteChange> packets;
  std::size_t entry = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t skip = rng() % 40;
    // A count is 1 to 30, never 0, because a count byte of 0 stands for 256 entries in the format.
    const std::size_t count = rng() % 30 + 1;
    // Three packets reach at most entry 3 * (39 + 30) = 207 and so fit; a fourth could reach 276
    // and is then dropped.
    if (entry + skip + count > 256) break;
    packets.push_back(PaletteChange{static_cast<std::uint8_t>(skip), RandomComponents(rng, count, limit)});
    entry += skip + count;
  }
  return packets;
}

void AddPalette(std::mt19937& rng, PaletteChunk palette, std::vector<Chunk>& chunks) {
  switch (palette) {
    case PaletteChunk::kNone:
      return;
    case PaletteChunk::kFull256:
      chunks.push_back(flicwriter::FullPalette256(RandomComponents(rng, 256, 255)));
      return;
    case PaletteChunk::kFull64:
      chunks.push_back(flicwriter::Color64({PaletteChange{0, RandomComponents(rng, 256, 63)}}));
      return;
    case PaletteChunk::kPartial256:
      chunks.push_back(flicwriter::Color256(PartialChanges(rng, 255)));
      return;
    case PaletteChunk::kPartial64:
      chunks.push_back(flicwriter::Color64(PartialChanges(rng, 63)));
      return;
  }
}

Picture NewPicture(std::mt19937& rng, const SceneRecipe& recipe, bool noise) {
  const std::uint16_t bpp = BytesPerPixelOfDepth(recipe.depth);
  if (!noise) return testpictures::RandomPicture(rng, recipe.width, recipe.height, bpp);
  Picture p = Picture::Filled(recipe.width, recipe.height, bpp, 0);
  for (std::uint8_t& b : p.pixels) b = static_cast<std::uint8_t>(rng());
  return p;
}

// The chunk that turns `previous` into `next` by the frame's coding.
Chunk PictureChunk(Coding coding, const Picture& previous, const Picture& next) {
  switch (coding) {
    case Coding::kByteRun:
      return flicwriter::ByteRun(next);
    case Coding::kFliCopy:
      return flicwriter::FliCopy(next);
    case Coding::kDeepBrun:
      return flicwriter::DeepBrun(next);
    case Coding::kDeltaFlc:
      return flicwriter::DeltaFlc(previous, next);
    case Coding::kDeltaFli:
      return flicwriter::DeltaFli(previous, next);
    case Coding::kDeepLc:
      return flicwriter::DeepLc(previous, next);
    case Coding::kBlack:
      return flicwriter::Black();
    case Coding::kEmpty:
      break;
  }
  // BuildScene tests for kEmpty before it calls, so this is reached only if that rule is broken.
  throw std::logic_error("a record without chunks has no picture chunk");
}

bool IsDelta(Coding coding) {
  return coding == Coding::kDeltaFlc || coding == Coding::kDeltaFli || coding == Coding::kDeepLc;
}

}  // namespace

Scene BuildScene(const SceneRecipe& recipe) {
  std::mt19937 rng(recipe.seed);
  Scene scene;
  scene.flic.magic = recipe.magic;
  scene.flic.width = recipe.width;
  scene.flic.height = recipe.height;
  scene.flic.depth = recipe.depth;
  // An FLI counts its speed in ticks of 1/70 s and an FLC in milliseconds, so 5 ticks (about 71
  // ms) and 70 ms are nearly the same pace.
  scene.flic.speed = recipe.magic == 0xAF11 ? 5 : 70;
  // Decoding starts from a black picture, so a delta in record 0 is coded against zeros.
  Picture shown = Picture::Filled(recipe.width, recipe.height, BytesPerPixelOfDepth(recipe.depth), 0);
  for (const FrameRecipe& frame : recipe.frames) {
    flicwriter::Frame record;
    if (frame.pstampBytes != 0) record.chunks.push_back(flicwriter::Pstamp(frame.pstampBytes));
    AddPalette(rng, frame.palette, record.chunks);
    // For kEmpty the copy stays as it is, which keeps one picture per described record.
    Picture next = shown;
    if (frame.coding == Coding::kBlack) {
      next = Picture::Filled(recipe.width, recipe.height, shown.bytesPerPixel, 0);
    } else if (IsDelta(frame.coding)) {
      next = testpictures::Changed(rng, shown);
    } else if (frame.coding != Coding::kEmpty) {
      next = NewPicture(rng, recipe, frame.noise);
    }
    // This has to come before `shown` moves on, since a delta needs both the old and the new
    // picture.
    if (frame.coding != Coding::kEmpty) record.chunks.push_back(PictureChunk(frame.coding, shown, next));
    scene.flic.records.push_back(record);
    scene.pictures.push_back(next);
    shown = next;
  }
  // The ring frame turns the last picture back into the first one.
  flicwriter::Frame ring;
  // Five frame recipes give six records but five pictures: the ring has no entry in `pictures`.
  // Without frames the ring record stays empty.
  if (!scene.pictures.empty()) ring.chunks.push_back(flicwriter::FliCopy(scene.pictures.front()));
  scene.flic.records.push_back(ring);
  return scene;
}

}  // namespace oracle
