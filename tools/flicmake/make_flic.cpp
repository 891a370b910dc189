// Two passes over the input at 8 bits (colours first, then pictures), one at 16 and 24. The file is
// written record by record; the header, which needs the frame count and the offsets, is written last.
#include "tools/flicmake/make_flic.h"

#include <sys/stat.h>

#include <limits>
#include <memory>

#if ANIPAK_WITH_FFMPEG
#include "tools/flicmake/ffmpeg_scaled_source.h"
#endif

#include "tools/flicmake/cached_source.h"
#include "tools/flicmake/deep_pictures.h"
#include "tools/flicmake/error.h"
#include "tools/flicmake/frame_coder.h"
#include "tools/flicmake/frame_source.h"
#include "tools/flicmake/indexed_colours.h"
#include "tools/flicmake/picture_shape.h"
#include "tools/flicmake/resampled_source.h"
#include "tools/flicmake/timing.h"
#include "tools/outputs/output_file.h"
#include "tools/outputs/output_guard.h"

namespace flicmake {
namespace {

// Space kept at the start of the file for the header, and so also the offset of the first record.
constexpr std::uint32_t kHeaderBytes = 128;

struct DepthLimit {
  int depth;
  std::uint32_t width, height;
};

// The largest screens the viewer shows each depth on, deepest first.
constexpr DepthLimit kDepthLimits[] = {{24, 640, 480}, {16, 800, 600}, {8, kLargestWidth, kLargestHeight}};

std::string Size(std::uint32_t width, std::uint32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Refuses what the chosen form or depth can't hold, and names an option that would make the input
// fit where it finds one. It sees the source after cutting and scaling, so the sizes are those to
// be written.
void CheckShape(const MakeOptions& o, const FrameSource& source) {
  const std::string& name = o.inputs.front();
  const std::uint32_t w = source.Width(), h = source.Height();
  if (source.Count() > kMaxFrames)
    throw Error(name + ": " + std::to_string(source.Count()) + " frames, more than 65,535");
  if (o.fli && (w != 320 || h != 200))
    throw Error(name + ": --fli needs a 320x200 animation, not " + Size(w, h));
  for (const DepthLimit& limit : kDepthLimits) {
    // Passes over the rows of other depths, and over the chosen one when the picture fits; only a
    // picture too large gets further.
    if (limit.depth != o.depth || (w <= limit.width && h <= limit.height)) continue;
    std::string message = name + ": " + Size(w, h) + " is larger than the viewer shows at depth " +
                          std::to_string(o.depth) + " (" + Size(limit.width, limit.height) + " at most)";
    bool deeperFits = false;
    // The table runs from deepest to shallowest, so the first match loses the least colour:
    // 800x600 at depth 24 is over 640x480, and the hint is --depth 16.
    for (const DepthLimit& other : kDepthLimits) {
      if (other.depth < o.depth && w <= other.width && h <= other.height) {
        message += "; --depth " + std::to_string(other.depth) + " fits";
        deeperFits = true;
        break;
      }
    }
    // No lower depth fits, so the hint is the largest size of the same shape within this depth's
    // limit, offered only when the build can scale.
    if (!deeperFits && CanScale()) {
      const Area fit = Letterbox(w, h, source.PixelAspect(), limit.width, limit.height);
      message += "; --size " + Size(fit.width, fit.height) + " fits";
    }
    throw Error(message);
  }
}

// Compares device and inode numbers rather than names, so another spelling of the path or a link
// to the same file is caught too. An output that doesn't exist yet passes.
void CheckNotAnInput(const MakeOptions& o) {
  struct stat out;
  if (stat(o.output.c_str(), &out) != 0) return;
  for (const std::string& input : o.inputs) {
    struct stat in;
    if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw Error(o.output + ": the output is also an input");
  }
}

Timing TimingOf(const MakeOptions& o, const FrameSource& source,
                const std::function<void(const std::string&)>& note) {
  // Sources with this flag are planned in microseconds, and too many frames is an error. The
  // others are planned in whole milliseconds, where a coarser speed may be used and the user is
  // told.
  if (source.MillisecondTiming()) {
    std::vector<std::uint64_t> delaysUs;
    for (std::size_t i = 0; i < source.Count(); ++i)
      delaysUs.push_back(o.speedMs ? std::uint64_t{*o.speedMs} * 1000 : source.DelayUs(i));
    const Timing timing = PlanFineTiming(delaysUs);
    if (timing.Total() > kMaxFrames)
      throw Error(o.inputs.front() + ": the delays need " + std::to_string(timing.Total()) + " frames at " +
                  std::to_string(timing.speedMs) +
                  " ms, more than 65,535 (--fps or --duration shortens them)");
    return timing;
  }
  std::vector<std::uint32_t> delays;
  for (std::size_t i = 0; i < source.Count(); ++i) {
    // Cut to whole milliseconds and capped to 32 bits before the cast. A result of 0 counts as no
    // delay and becomes 40 ms below, unless --speed is given, which overrides every frame's own
    // delay.
    const auto own =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(source.DelayUs(i) / 1000, 0xFFFFFFFF));
    delays.push_back(o.speedMs.value_or(own != 0 ? own : kPngFrameMs));
  }
  const Timing timing = PlanTiming(delays);
  if (timing.speedMs != timing.finestSpeedMs) {
    note("flicmake: the delays need more than 65,535 frames at " + std::to_string(timing.finestSpeedMs) +
         " ms; using a speed of " + std::to_string(timing.speedMs) + " ms");
  }
  return timing;
}

Form FormOf(const MakeOptions& o) {
  // Tested before the depth, because FLI is 8 bits as well and would otherwise come out as FLC.
  if (o.fli) return Form::kFli8;
  if (o.depth == 16) return Form::kDeep16;
  if (o.depth == 24) return Form::kDeep24;
  return Form::kFlc8;
}

// An FLI speed is rounded to the nearest 1/70 s and is at least 1: 40 ms gives (2800 + 500) / 1000
// = 3, while 1 ms gives 570 / 1000 = 0 and is raised to 1.
flicwriter::Flic HeaderFields(const MakeOptions& o, const FrameSource& source, const Timing& timing) {
  flicwriter::Flic flic;
  flic.magic = o.fli ? 0xAF11 : 0xAF12;
  flic.width = static_cast<std::uint16_t>(source.Width());  // within the depth's limit, checked before
  flic.height = static_cast<std::uint16_t>(source.Height());
  flic.depth = static_cast<std::uint16_t>(o.depth);
  // FLI speeds count 1/70 s.
  flic.speed = o.fli ? std::max<std::uint32_t>(1, (timing.speedMs * 70 + 500) / 1000) : timing.speedMs;
  const bool vgaShape = flic.width == 320 && flic.height == 200;  // pixels 5:6, as on the VGA's 320x200
  flic.aspectX = vgaShape ? 6 : 1;
  flic.aspectY = vgaShape ? 5 : 1;
  return flic;
}

// The frames asked for: a part of the timeline, a frame rate, a size.
std::unique_ptr<FrameSource> Shaped(const MakeOptions& o, std::unique_ptr<FrameSource> source) {
  // --fps goes before the source's own rate, and 0 means neither is known. For frames without a
  // delay the speed then sets the rate: the default 40 ms gives 1000 / 40 = 25 a second.
  double fps = o.fps > 0 ? o.fps : source->FrameRate();
  // PNG frames carry no timing: a cut takes them at the speed they are given.
  if (fps <= 0 && source->DelayUs(0) == 0) fps = 1000.0 / o.speedMs.value_or(kPngFrameMs);
  if (fps > 0 || o.startUs > 0 || o.durationUs)
    source = Resampled(std::move(source), {fps, o.startUs, o.durationUs});
#if ANIPAK_WITH_FFMPEG
  // Wraps the resampled source, so only frames that remain after the cut are scaled. A width of 0
  // keeps the input's size.
  if (o.width != 0) source = Scaled(std::move(source), o.width, o.height);
#endif
  return source;
}

}  // namespace

// Fixed when the program is built; the command line, the usage text and the hints in CheckShape
// all depend on it.
bool CanScale() { return ANIPAK_WITH_FFMPEG != 0; }

void MakeFlic(const MakeOptions& o, Progress& progress, const std::function<void(const std::string&)>& note) {
  if (o.fli && o.depth != 8) throw Error("--fli writes 8 bits per pixel only");
  if (o.fitVga && o.depth != 8) throw Error("--fit vga writes 8 bits per pixel only");
  std::unique_ptr<FrameSource> source = Shaped(o, OpenInputs(o.inputs));
  // The cache goes outside the cutting and scaling, so what it stores is the finished frames.
  if (o.depth == 8) source = Cached(std::move(source), kCacheBudgetBytes);  // read twice
  // The shape, input and overwrite checks all come before the output file is opened below.
  CheckShape(o, *source);
  CheckNotAnInput(o);
  outputs::GuardOutput(o.output, outputs::Written::kFlic, o.force);
  const Timing timing = TimingOf(o, *source, note);
  const std::size_t count = source->Count();
  const Form form = FormOf(o);

  const auto width = static_cast<std::uint16_t>(source->Width());
  const auto height = static_cast<std::uint16_t>(source->Height());
  std::unique_ptr<IndexedColours> colours;
  if (o.depth == 8) {
    const IndexedColours::Pass pass = [&](const std::function<void(const Rgb&)>& take) {
      // IndexedColours may run the pass twice, so each run has to start from the first frame.
      source->Rewind();
      Rgb rgb;
      for (std::size_t i = 0; i < count; ++i) {
        source->Next(rgb);
        take(rgb);
      }
    };
    colours = std::make_unique<IndexedColours>(
        width, height, pass, o.dither, [&](std::size_t done) { progress.Show("colours", done, count); });
  }
  // The colours exist only at 8 bits, so a null pointer selects the direct 16 or 24 bit
  // conversion.
  const auto picture = [&](const Rgb& rgb) {
    if (colours) return colours->Index(rgb);
    return o.depth == 16 ? Rgb555Picture(width, height, rgb) : Bgr24Picture(width, height, rgb);
  };

  outputs::OutputFile out(o.output);
  // Zeros hold the header's place until Commit is given the real one, so that records can be
  // appended from byte 128 on.
  out.Append(flicwriter::Bytes(kHeaderBytes, 0));
  flicwriter::FileLayout layout;
  layout.record0 = kHeaderBytes;
  std::uint32_t written = 0;
  const auto record = [&](std::vector<flicwriter::Chunk> chunks) {
    // The offset is taken before the second record is appended, so it points at that record's
    // start. With a single picture shown for one record, the ring frame is the second.
    if (written++ == 1) layout.record1 = static_cast<std::uint32_t>(out.Size());
    flicwriter::Frame frame;
    frame.chunks = std::move(chunks);
    out.Append(flicwriter::SerializeRecord(frame));
  };

  // At 8 bits the colour passes have already read the source to its end.
  source->Rewind();
  Rgb rgb;
  flicwriter::Picture first, previous;
  for (std::size_t i = 0; i < count; ++i) {
    source->Next(rgb);
    flicwriter::Picture next = picture(rgb);
    // The picture's data goes into its first record only; each further one is empty and holds the
    // picture for another tick. With records[i] at 3, one change is followed by two empty records.
    // Each picture needs at least one record, since the next one is coded as a change from it.
    for (std::uint32_t r = 0; r < timing.records[i]; ++r) {
      if (r > 0) {
        record({});
      } else if (i == 0) {
        record(FirstFrameChunks(form, next, colours ? colours->Palette() : std::vector<std::uint8_t>{}));
      } else {
        record(ChangeChunks(form, previous, next));
      }
    }
    // Copied before the move below empties next; the ring frame needs the first picture again at
    // the end.
    if (i == 0) first = next;
    previous = std::move(next);
    progress.Show("frames", i + 1, count);
  }
  // Taken before the ring frame is written, so that frame isn't counted.
  layout.frames = static_cast<std::uint16_t>(written);
  record(ChangeChunks(form, previous, first));  // the ring frame, back to the first picture
  // Checked before the cast, since sizes and offsets in the layout have 32 bits and a larger value
  // would wrap.
  if (out.Size() > std::numeric_limits<std::uint32_t>::max())
    throw Error(o.output + ": the animation would pass the format's 4 GiB");
  layout.fileSize = static_cast<std::uint32_t>(out.Size());
  progress.Clear();
  out.Commit(flicwriter::SerializeHeader(HeaderFields(o, *source, timing), layout));
}

}  // namespace flicmake
