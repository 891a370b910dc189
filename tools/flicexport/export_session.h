// Plays an animation through the viewer's own core on the headless machine with the host's card
// and hands every shown frame to a callback: the one path from a FLIC to pictures, used by the
// export tool, the benchmark and the conformance tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/pixel_size.h"
#include "machine/video/pixel_formats.h"

namespace flicexport {

// The screen after one frame, as the card shows it.
struct ShownFrame {
  std::uint32_t index = 0;  // 0 for the first frame shown
  std::uint16_t screenWidth = 0;
  std::uint16_t screenHeight = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint16_t bytesPerLine = 0;
  std::uint16_t modeNumber = 0;
  std::uint16_t offsetX = 0;  // bytes
  std::uint16_t offsetY = 0;  // rows
  std::uint16_t width = 0;    // the animation's rectangle, pixels
  std::uint16_t height = 0;
  const std::uint8_t* memory = nullptr;  // the card's linear memory (the visible screen from 0)
  const std::uint8_t* dac = nullptr;     // 768 bytes of 6-bit entries

  std::uint16_t BytesPerPixel() const { return BytesPerPixelOf(bitsPerPixel); }
  // The rectangle (or the whole screen) as the screen's own bytes, rows top to bottom.
  std::vector<std::uint8_t> NativeBytes(bool wholeScreen) const;
  // The same as 8-bit RGB triples.
  std::vector<std::uint8_t> RgbBytes(bool wholeScreen) const;
};

struct PlayRequest {
  std::vector<std::uint8_t> flic;  // the FLIC's bytes
  std::uint32_t passes = 1;        // loop limit handed to the viewer
  std::uint32_t maxFrames = 0;     // stop after this many shown frames; 0: when the viewer stops
  bool paced = false;              // false: frame delay 0 (/S0)
};

struct PlayResult {
  int exitCode = 0;
  std::uint32_t framesShown = 0;
  std::vector<std::string> consoleLines;  // what the viewer wrote
  std::string error;                      // set when the animation could not be played at all
};

// Bytes of the FLIC inside `file` (a FLIC or a self-viewing program); false if neither.
bool ExtractFlic(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& flic);
// Reads `path` and extracts its FLIC; false with `error` naming the file and the problem.
bool LoadAnimation(const std::string& path, std::vector<std::uint8_t>& flic, std::string& error);

PlayResult Play(const PlayRequest& request, const std::function<void(const ShownFrame&)>& onFrame);

}  // namespace flicexport
