// The input animation as flicmake reads it: a sequence of pictures of one size, 8-bit red, green and
// blue per pixel, each with the time it is shown. Sources are read front to back, and again after Rewind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flicmake {

// No depth shows a larger picture (8 bits per pixel: 1024x768).
constexpr std::uint32_t kLargestWidth = 1024;
constexpr std::uint32_t kLargestHeight = 768;

using Rgb = std::vector<std::uint8_t>;  // width * height * 3 bytes, rows top to bottom

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual std::uint32_t Width() const = 0;
  virtual std::uint32_t Height() const = 0;
  virtual std::size_t Count() const = 0;
  // Microseconds frame i is shown; 0 when the input carries no timing.
  virtual std::uint64_t DelayUs(std::size_t i) const = 0;
  // True when the delays are kept to the millisecond (video, APNG, WebP); false for GIF and PNG
  // frames, whose delays count in hundredths of a second.
  virtual bool MillisecondTiming() const { return false; }
  // A video's own frame rate, at which its frames are taken unless told otherwise; 0 for animations
  // whose frames each keep their own delay.
  virtual double FrameRate() const { return 0; }
  // The width of a pixel over its height, as the picture is meant to be shown.
  virtual double PixelAspect() const { return 1; }
  // The next picture; throws Error when it cannot be read or has another size.
  virtual void Next(Rgb& rgb) = 0;
  virtual void Rewind() = 0;
};

// The source for the command line's inputs: one animated GIF, PNG files, or one pattern such as
// frame%04d.png. Throws Error naming the file when an input is missing, unreadable or broken.
std::unique_ptr<FrameSource> OpenInputs(const std::vector<std::string>& inputs);

}  // namespace flicmake
