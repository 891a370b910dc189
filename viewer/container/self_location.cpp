// Finding the animation in the viewer's own file through its 4-byte trailer, and the frame
// position and frame delay its header gives.
#include "viewer/container/self_location.h"

namespace {

constexpr std::int32_t kTrailerSize = 4;
constexpr std::int32_t kHeaderSize = 128;

[[noreturn]] void EndWith(ViewerContext& ctx, const FixedString& line) {
  ctx.machine.WriteLine(line);
  ctx.machine.Halt(1);
}

// The file holds no animation: one line naming it and both ways to play one, before any video
// mode is set.
[[noreturn]] void NoAnimation(ViewerContext& ctx, const FixedString& ownFile) {
  FixedString line("Error: ");
  line.Append(ownFile).Append(
      ": no animation is attached (anivu FILE plays a FLIC file; anipak FILE makes a program).");
  EndWith(ctx, line);
}

[[noreturn]] void Unreadable(ViewerContext& ctx, const FixedString& name) {
  FixedString line("Error: ");
  line.Append(name).Append(": cannot be read: ").Append(ctx.machine.LastFileErrorText()).Append('.');
  EndWith(ctx, line);
}

[[noreturn]] void ShorterThanAHeader(ViewerContext& ctx, const FixedString& name, std::int32_t bytes) {
  FixedString line("Error: ");
  line.Append(name)
      .Append(": the FLIC has ")
      .AppendDecimal(bytes)
      .Append(" bytes, shorter than its 128-byte header.");
  EndWith(ctx, line);
}

// Where the trailer of a self-viewing file puts its animation; Kind::kNone when it holds none.
struct Attached {
  enum class Kind { kNone, kShort, kWhole } kind = Kind::kNone;
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// A self-viewing file has the viewer in front of the animation, so the trailer of a real
// animation is never 0; the bare viewer's executable ends in zero bytes.
Attached ReadTrailer(machine::Machine& machine, machine::FileHandle file) {
  Attached attached;
  const std::int32_t size = machine.FileSize(file);
  if (size < kTrailerSize) return attached;
  machine.Seek(file, size - kTrailerSize);
  std::uint8_t trailer[kTrailerSize] = {};
  machine.Read(file, trailer, kTrailerSize, nullptr);
  attached.start = LoadS32(trailer);
  attached.end = size - kTrailerSize;
  if (attached.start <= 0 || attached.start > attached.end) return attached;
  attached.kind =
      attached.end - attached.start < kHeaderSize ? Attached::Kind::kShort : Attached::Kind::kWhole;
  return attached;
}

// The bare viewer plays a FLIC file named on its command line: the whole file is the animation.
void OpenNamedFlic(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  AnimationFile& file = ctx.file;
  const FixedString& name = ctx.settings.FlicName;
  file.FlicFile = machine.OpenRead(name);
  if (file.FlicFile == machine::kNoFile) Unreadable(ctx, name);
  file.FlicStart = 0;
  file.FlicEnd = machine.FileSize(file.FlicFile);
  if (file.FlicEnd < kHeaderSize) ShorterThanAHeader(ctx, name, file.FlicEnd);
}

// Linux adaptation: the own file is the executable the process runs from, named by the
// machine, rather than the command interpreter's CMDLINE with ".EXE" appended.
void OpenAttachedFlic(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  AnimationFile& file = ctx.file;
  const FixedString ownFile = machine.OwnFileName();
  file.FlicFile = machine.OpenRead(ownFile);
  if (file.FlicFile == machine::kNoFile) Unreadable(ctx, ownFile);
  const Attached attached = ReadTrailer(machine, file.FlicFile);
  if (machine.FileErrorState()) Unreadable(ctx, ownFile);
  if (attached.kind == Attached::Kind::kNone) NoAnimation(ctx, ownFile);
  if (attached.kind == Attached::Kind::kShort)
    ShorterThanAHeader(ctx, ownFile, attached.end - attached.start);
  file.FlicStart = attached.start;
  file.FlicEnd = attached.end;
}

}  // namespace

bool OwnFileHoldsAnimation(machine::Machine& machine) {
  const machine::FileHandle file = machine.OpenRead(machine.OwnFileName());
  if (file == machine::kNoFile) {
    machine.ClearFileError();
    return true;  // the attempt to play it says why it cannot be read
  }
  const bool holds = ReadTrailer(machine, file).kind != Attached::Kind::kNone;
  machine.Close(file);
  machine.ClearFileError();
  return holds;
}

void LocateFlic(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  AnimationFile& file = ctx.file;
  if (ctx.settings.FlicName.Empty()) {
    OpenAttachedFlic(ctx);
  } else {
    OpenNamedFlic(ctx);
  }
  machine.Seek(file.FlicFile, file.FlicStart);
  machine.Read(file.FlicFile, ctx.flicHeader.bytes, kHeaderSize, nullptr);
  if (machine.FileErrorState())
    Unreadable(ctx, ctx.settings.FlicName.Empty() ? machine.OwnFileName() : ctx.settings.FlicName);
  file.HeaderEnd = machine.FilePos(file.FlicFile);
}

bool IsFliStyle(const FlicHeader& header) {
  return header.magic() == kMagicFli || (header.magic() == 0 && header.oframe1() == 0);
}

std::int32_t FirstFramePositionOf(const FlicHeader& header, std::int32_t flicStart) {
  const std::uint32_t offset = IsFliStyle(header) ? kHeaderSize : header.oframe1();
  return static_cast<std::int32_t>(offset + static_cast<std::uint32_t>(flicStart));
}

std::int32_t HeaderDelayOf(const FlicHeader& header) {
  const std::int32_t speed = header.speed();
  if (header.magic() == kMagicFli) return (speed * 1000 + 35) / 70;  // 1/70 s, rounded to ms
  return speed;
}
