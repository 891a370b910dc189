/*
 * Finds the FLIC in a file and plays it through the viewer on a headless machine, reporting each
 * shown frame to a callback. Play gives the viewer a temporary program file with the FLIC inside,
 * then uses the machine's key test as the moment to look at the card. One ShownFrame is refilled
 * for each report; it points into the card's memory, and its methods copy the pixels out as native
 * bytes or RGB.
 */
#include "tools/flicexport/export_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anipak_version.h"
#include "common/little_endian.h"
#include "platform/headless/headless.h"
#include "tools/outputs/output_guard.h"
#include "viewer/container/self_location.h"
#include "viewer/display/mode_selection.h"
#include "viewer/records/context.h"
#include "viewer/run_viewer.h"

namespace flicexport {

namespace {

constexpr std::size_t kHeaderBytes = kFlicHeaderSize;
// The viewer's file positions are signed 32-bit.
constexpr std::size_t kMaxFileBytes = 0x7FFFFFFF;

// Where the viewer places the animation's rectangle on the card's screen.
void Centre(machine::Machine& m, bool vesa, const std::vector<std::uint8_t>& flic, ShownFrame& frame) {
  ViewerContext ctx(m);
  std::memcpy(ctx.flicHeader.bytes, flic.data(), kHeaderBytes);
  ctx.display.UseVesa = vesa;
  ctx.display.ScreenWidth = frame.screenWidth;
  ctx.display.ScreenHeight = frame.screenHeight;
  ctx.display.BytesPerPixel = frame.BytesPerPixel();
  ComputeCentring(ctx);
  frame.offsetX = ctx.display.OffsetX;
  frame.offsetY = ctx.display.OffsetY;
}

// TMPDIR on Linux, TEMP on Windows.
std::string TempPath() {
  const char* dir = std::getenv("TMPDIR");
  // A variable that is set but empty counts as unset, and /tmp is the last resort.
  if (dir == nullptr || *dir == '\0') dir = std::getenv("TEMP");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/flicexport-XXXXXX";
}

}  // namespace

// Copies row by row because the card's line may be longer than the row wanted. The left offset is
// in bytes and the top one in rows, so only the top is multiplied by bytesPerLine. A rectangle 320
// pixels wide at 16 bits gives rows of 640 bytes.
std::vector<std::uint8_t> ShownFrame::NativeBytes(bool wholeScreen) const {
  const std::uint32_t bpp = BytesPerPixel();
  const std::uint32_t rowBytes = (wholeScreen ? screenWidth : width) * bpp;
  const std::uint32_t rows = wholeScreen ? screenHeight : height;
  const std::uint32_t left = wholeScreen ? 0 : offsetX;
  const std::uint32_t top = wholeScreen ? 0 : offsetY;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(rowBytes) * rows);
  for (std::uint32_t y = 0; y < rows; ++y) {
    std::memcpy(out.data() + static_cast<std::size_t>(y) * rowBytes,
                memory + static_cast<std::size_t>(y + top) * bytesPerLine + left, rowBytes);
  }
  return out;
}

std::vector<std::uint8_t> ShownFrame::RgbBytes(bool wholeScreen) const {
  const std::vector<std::uint8_t> native = NativeBytes(wholeScreen);
  const std::uint16_t bpp = BytesPerPixel();
  std::vector<std::uint8_t> out;
  // Three bytes leave for each bpp bytes that enter: 640x480 at 16 bits is 614400 native bytes and
  // 921600 RGB bytes.
  out.reserve(native.size() / bpp * 3);
  for (std::size_t i = 0; i + bpp <= native.size(); i += bpp) {
    const machine::Rgb c = machine::PixelToRgb(bitsPerPixel, native.data() + i, dac);
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

bool ExtractFlic(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& flic) {
  FlicPlace place;
  // The trailer is tried first, and what it points at must itself look like a FLIC. A plain FLIC
  // whose last bytes merely resemble a trailer therefore still reaches the whole-file test below.
  // The size test keeps the pointer to the trailer inside the file, and flic is left untouched
  // when both tests fail.
  if (file.size() >= kTrailerSize &&
      FlicPlaceFromTrailer(static_cast<std::int64_t>(file.size()), file.data() + file.size() - kTrailerSize,
                           place) &&
      outputs::LooksLikeFlic(file.data() + place.start, static_cast<std::size_t>(place.end - place.start))) {
    flic.assign(file.begin() + place.start, file.begin() + place.end);
    return true;
  }
  if (!outputs::LooksLikeFlic(file.data(), file.size())) return false;
  flic = file;
  return true;
}

bool LoadAnimation(const std::string& path, std::vector<std::uint8_t>& flic, std::string& error) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Reading a directory fails here too (EISDIR), as does a file the system cannot deliver.
  std::vector<std::uint8_t> file;
  std::uint8_t block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, stream);
    // The limit is tested before the block is appended, so the buffer never grows past it; a file
    // of exactly 2147483647 bytes is accepted.
    if (std::ferror(stream) != 0 || file.size() + got > kMaxFileBytes) {
      error = path +
              ": cannot be read: " + (std::ferror(stream) != 0 ? std::strerror(errno) : "larger than 2 GiB");
      std::fclose(stream);
      return false;
    }
    file.insert(file.end(), block, block + got);
    // With errors ruled out above, a short block means the end of the file.
    if (got < sizeof block) break;
  }
  std::fclose(stream);
  if (file.size() < kHeaderBytes) {
    error = path + ": truncated: " + std::to_string(file.size()) + " bytes, shorter than a FLIC header";
    return false;
  }
  if (!ExtractFlic(file, flic)) {
    error = path + ": not a FLIC file or self-viewing program";
    return false;
  }
  return true;
}

// Failures before the viewer starts are returned in error, while the viewer's own failures show in
// exitCode and consoleLines. The pointers in the frame belong to the machine created here, so a
// callback must copy whatever it wants to keep after Play returns.
PlayResult Play(const PlayRequest& request, const std::function<void(const ShownFrame&)>& onFrame) {
  PlayResult result;
  const std::vector<std::uint8_t>& flic = request.flic;
  if (flic.size() < kHeaderBytes) {
    result.error = "no FLIC header";
    return result;
  }
  // The viewer finds its animation through the trailer, behind a stand-in for its own bytes.
  std::string temp = TempPath();
  // Replaces the XXXXXX in place, so temp holds the real name from here on.
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    result.error = std::string("cannot create a temporary file: ") + std::strerror(errno);
    return result;
  }
  static constexpr char kStandIn[16] = "flicexport stub";
  std::vector<std::uint8_t> program(kStandIn, kStandIn + sizeof kStandIn);
  program.insert(program.end(), flic.begin(), flic.end());
  program.insert(program.end(), {sizeof kStandIn, 0, 0, 0});
  // A short write is retried, so a full disk shows as the error of the write that fails.
  std::size_t done = 0;
  std::string reason;
  while (done < program.size() && reason.empty()) {
    const ssize_t n = write(fd, program.data() + done, program.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    // An interrupted write sets no reason, so the loop simply tries again.
    if (n < 0 && errno != EINTR) reason = std::strerror(errno);
    // Without this a write that makes no progress would loop forever.
    if (n == 0) reason = "nothing could be written";
  }
  const bool written = done == program.size();
  close(fd);
  if (!written) {
    unlink(temp.c_str());
    result.error = "cannot write a temporary file " + temp + ": " + reason;
    return result;
  }

  machine::HeadlessMachine m(machine::CardConfig::HostDefault());
  m.SetOwnFile(temp);
  std::vector<std::string> params{"/L" + std::to_string(request.passes)};
  if (!request.paced) params.push_back("/S0");
  m.SetParams(params);

  bool centred = false;
  ShownFrame frame;
  m.onKeyTest = [&](machine::HeadlessMachine& hm) {
    // Key tests that still come after the limit are ignored, so the callback never gets more
    // frames than were asked for.
    if (request.maxFrames != 0 && result.framesShown >= request.maxFrames) return;
    const machine::VideoCard& card = hm.Card();
    frame.index = result.framesShown;
    frame.screenWidth = card.Width();
    frame.screenHeight = card.Height();
    frame.bitsPerPixel = card.BitsPerPixel();
    frame.bytesPerLine = card.BytesPerLine();
    frame.modeNumber = card.ModeNumber();
    // The animation's size comes from its header, at bytes 8 and 10, and not from the card's mode.
    frame.width = LoadU16(flic.data() + 8);
    frame.height = LoadU16(flic.data() + 10);
    frame.memory = card.Memory();
    frame.dac = card.Dac();
    // Done at the first frame, when the card's mode can be read; the offsets then stay in the
    // reused frame.
    if (!centred) {
      Centre(hm, card.Kind() == machine::ScreenKind::Vesa, flic, frame);
      centred = true;
    }
    onFrame(frame);
    ++result.framesShown;
    // Escape is queued right after the last wanted frame. The count equals the limit only once, so
    // one key is sent.
    if (request.maxFrames != 0 && result.framesShown == request.maxFrames) hm.QueueKeys("\x1b");
  };
  result.exitCode = m.Run([](machine::Machine& mm) { RunViewer(mm, kAnipakVersion); });
  result.consoleLines = m.ConsoleLines();
  unlink(temp.c_str());
  return result;
}

}  // namespace flicexport
