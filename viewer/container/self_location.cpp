// Finding the animation in the viewer's own file through its 4-byte trailer (or, for the bare
// viewer, in a FLIC file named on its command line), and the frame position and frame delay its
// header gives.
#include "viewer/container/self_location.h"

#include <string_view>

#include "viewer/shared/error_exit.h"
#include "viewer/shared/messages.h"

namespace {

// A frame record's size and magic.
constexpr std::uint32_t kFirstRecordBytes = 6;
constexpr std::uint16_t kPrefixMagic = 0xF100;

// One line naming the file and what keeps it from playing, before any video mode is set. The
// name is written whole, however long the host's path is. (Views go by reference here: smaller
// calls on the Windows x64 ABI, which passes them through memory.)
[[noreturn]] void CannotPlay(ViewerContext& ctx, const std::string_view& name, const std::string_view& reason,
                             const std::string_view& detail = {}) {
  FixedString rest(reason);
  rest.Append(detail).Append('.');
  WriteErrorLine(ctx.machine, name, rest);
  ExitWithError(ctx.machine);
}

// The bare viewer's own file names both ways to play an animation.
constexpr std::string_view kNoAnimation =
    ": no animation is attached (anivu FILE plays a FLIC; anipak FILE makes a program)";
constexpr std::string_view kShort = ": the FLIC is shorter than its header";
constexpr std::string_view kUnreadable = ": cannot be read: ";

[[noreturn]] void Unreadable(ViewerContext& ctx, const std::string_view& name) {
  CannotPlay(ctx, name, kUnreadable, ctx.machine.LastFileErrorText());
}

// What the trailer of a file points at: a FLIC with a whole header, one cut shorter than its
// header, or nothing.
enum class Attached { kNone, kShort, kWhole };

Attached ReadTrailer(machine::Machine& machine, machine::FileHandle file, FlicPlace& place) {
  const std::int32_t size = machine.FileSize(file);
  if (size < kTrailerSize) return Attached::kNone;
  machine.Seek(file, size - kTrailerSize);
  std::uint8_t trailer[kTrailerSize] = {};
  machine.Read(file, trailer, kTrailerSize, nullptr);
  if (FlicPlaceFromTrailer(size, trailer, place)) return Attached::kWhole;
  place = {LoadS32(trailer), size - kTrailerSize};
  return place.start > 0 && place.start <= place.end ? Attached::kShort : Attached::kNone;
}

// The bare viewer plays a FLIC file named on its command line: the whole file is the animation.
void PlaceNamedFlic(ViewerContext& ctx, const std::string_view& name) {
  AnimationFile& file = ctx.file;
  file.FlicStart = 0;
  file.FlicEnd = ctx.machine.FileSize(file.FlicFile);
  if (file.FlicEnd < kFlicHeaderSize) {
    // What there is of the header tells a short FLIC from another kind of file.
    std::uint32_t delivered = 0;
    ctx.machine.Read(file.FlicFile, ctx.flicHeader.bytes, kFlicHeaderSize, &delivered);
    if (!IsFlicAnimation(ctx.flicHeader, nullptr)) NotAFlic(ctx.machine, name);
    CannotPlay(ctx, name, kShort);
  }
}

// A file named to the bare viewer is played only when it is a FLIC.
void CheckNamedFlic(ViewerContext& ctx, const std::string_view& name) {
  machine::Machine& machine = ctx.machine;
  std::uint8_t record[kFirstRecordBytes] = {};
  std::uint32_t delivered = 0;
  machine.Seek(ctx.file.FlicFile, static_cast<std::int32_t>(FirstRecordOffset(ctx.flicHeader)));
  machine.Read(ctx.file.FlicFile, record, kFirstRecordBytes, &delivered);
  if (!IsFlicAnimation(ctx.flicHeader, delivered == kFirstRecordBytes ? record : nullptr))
    NotAFlic(machine, name);
}

// Linux adaptation: the own file is the executable the process runs from, named by the
// machine, rather than the command interpreter's CMDLINE with ".EXE" appended.
void PlaceAttachedFlic(ViewerContext& ctx, const std::string_view& ownFile) {
  machine::Machine& machine = ctx.machine;
  FlicPlace place;
  const Attached attached = ReadTrailer(machine, ctx.file.FlicFile, place);
  if (machine.FileErrorState()) Unreadable(ctx, ownFile);
  if (attached == Attached::kNone) CannotPlay(ctx, ownFile, kNoAnimation);
  if (attached == Attached::kShort) CannotPlay(ctx, ownFile, kShort);
  ctx.file.FlicStart = place.start;
  ctx.file.FlicEnd = place.end;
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

bool OwnFileHoldsAnimation(machine::Machine& machine) {
  const machine::FileHandle file = machine.OpenRead(machine.OwnFileName());
  if (file == machine::kNoFile) {
    machine.ClearFileError();
    return true;  // the attempt to play it says why it cannot be read
  }
  FlicPlace place;
  const bool holds = ReadTrailer(machine, file, place) != Attached::kNone;
  machine.Close(file);
  machine.ClearFileError();
  return holds;
}

// An option begins with "/" and holds no other "/"; any other first parameter is a file name
// (an absolute path holds more than one "/"), except the bare viewer's --help and --version. The
// name is taken whole, however long.
std::uint16_t TakeFlicName(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  if (machine.ParamCount() == 0) return 1;
  const std::string_view first = machine.ParamText(1);
  std::uint32_t slashes = 0;
  for (char c : first) slashes += c == '/' ? 1 : 0;
  const bool option = first.starts_with('/') && slashes == 1;
  if (first.empty() || option || OwnFileHoldsAnimation(machine)) return 1;
  ctx.settings.ToolOptions = true;
  if (first == "--help" || first == "--version") return 1;
  ctx.settings.FlicName = first;
  return 2;
}

void LocateFlic(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  AnimationFile& file = ctx.file;
  const bool named = !ctx.settings.FlicName.empty();
  const std::string_view name = named ? ctx.settings.FlicName : machine.OwnFileName();
  file.FlicFile = machine.OpenRead(name);
  if (file.FlicFile == machine::kNoFile) Unreadable(ctx, name);
  if (named) {
    PlaceNamedFlic(ctx, name);
  } else {
    PlaceAttachedFlic(ctx, name);
  }
  machine.Seek(file.FlicFile, file.FlicStart);
  machine.Read(file.FlicFile, ctx.flicHeader.bytes, kFlicHeaderSize, nullptr);
  if (machine.FileErrorState()) Unreadable(ctx, name);
  file.HeaderEnd = machine.FilePos(file.FlicFile);
  if (named) {
    CheckNamedFlic(ctx, name);
    machine.SetTitleFile(name);
  }
}

bool IsFlicAnimation(const FlicHeader& header, const std::uint8_t* firstRecord) {
  const std::uint16_t magic = header.magic();
  if (magic != kMagicFli && magic != kMagicFlc && magic != 0) return false;
  if (firstRecord == nullptr) return true;
  const std::uint16_t recordMagic = LoadU16(firstRecord + 4);
  return recordMagic == kFrameMagic || recordMagic == kPrefixMagic;
}

std::uint32_t FirstRecordOffset(const FlicHeader& header) {
  return static_cast<std::uint32_t>(FirstFramePositionOf(header, 0));
}

void NotAFlic(machine::Machine& machine, const std::string_view& name) {
  WriteErrorLine(machine, name, " is not a FLIC animation.");
  ExitWithError(machine);
}

std::string_view AnimationName(ViewerContext& ctx) {
  return ctx.settings.FlicName.empty() ? ctx.machine.OwnFileName() : ctx.settings.FlicName;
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
