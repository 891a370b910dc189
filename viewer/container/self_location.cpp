// Finding the animation in the viewer's own file through its 4-byte trailer, and the frame
// position and frame delay its header gives.
#include "viewer/container/self_location.h"

#include "viewer/shared/error_exit.h"

namespace {

// The own file holds no animation: one line naming it, before any video mode is set.
[[noreturn]] void NoAnimation(ViewerContext& ctx, const FixedString& ownFile) {
  FixedString line("Error: ");
  line.Append(ownFile).Append(": no animation is attached.");
  ctx.machine.WriteLine(line);
  ExitWithError(ctx.machine);
}

}  // namespace

bool FlicPlaceFromTrailer(std::int64_t fileSize, const std::uint8_t* trailer, FlicPlace& place) {
  if (fileSize < kTrailerSize + kFlicHeaderSize || fileSize > INT32_MAX) return false;
  const std::int32_t start = LoadS32(trailer);
  const std::int32_t end = static_cast<std::int32_t>(fileSize) - kTrailerSize;
  if (start <= 0 || start > end - kFlicHeaderSize) return false;
  place = {start, end};
  return true;
}

// Linux adaptation: the own file is the executable the process runs from, named by the
// machine, rather than the command interpreter's CMDLINE with ".EXE" appended.
void LocateFlic(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  AnimationFile& file = ctx.file;
  const FixedString ownFile = machine.OwnFileName();

  file.FlicFile = machine.OpenRead(ownFile);
  if (file.FlicFile == machine::kNoFile) NoAnimation(ctx, ownFile);
  const std::int32_t size = machine.FileSize(file.FlicFile);
  if (size < kTrailerSize + kFlicHeaderSize) {
    machine.Close(file.FlicFile);
    NoAnimation(ctx, ownFile);
  }

  machine.Seek(file.FlicFile, size - kTrailerSize);
  std::uint8_t trailer[kTrailerSize] = {};
  machine.Read(file.FlicFile, trailer, kTrailerSize, nullptr);
  FlicPlace place;
  if (!FlicPlaceFromTrailer(size, trailer, place)) {
    machine.Close(file.FlicFile);
    NoAnimation(ctx, ownFile);
  }
  file.FlicStart = place.start;
  file.FlicEnd = place.end;

  machine.Seek(file.FlicFile, file.FlicStart);
  machine.Read(file.FlicFile, ctx.flicHeader.bytes, kFlicHeaderSize, nullptr);
  file.HeaderEnd = machine.FilePos(file.FlicFile);
}

bool IsFliStyle(const FlicHeader& header) {
  return header.magic() == kMagicFli || (header.magic() == 0 && header.oframe1() == 0);
}

std::int32_t FirstFramePositionOf(const FlicHeader& header, std::int32_t flicStart) {
  const std::uint32_t offset = IsFliStyle(header) ? kFlicHeaderSize : header.oframe1();
  return static_cast<std::int32_t>(offset + static_cast<std::uint32_t>(flicStart));
}

std::int32_t HeaderDelayOf(const FlicHeader& header) {
  const std::int32_t speed = header.speed();
  if (header.magic() == kMagicFli) return (speed * 1000 + 35) / 70;  // 1/70 s, rounded to ms
  return speed;
}
