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
  // Milliseconds frame i is shown; 0 when the input carries no timing.
  virtual std::uint32_t DelayMs(std::size_t i) const = 0;
  // The next picture; throws Error when it cannot be read or has another size.
  virtual void Next(Rgb& rgb) = 0;
  virtual void Rewind() = 0;
};

// The source for the command line's inputs: one animated GIF, PNG files, or one pattern such as
// frame%04d.png. Throws Error naming the file when an input is missing, unreadable or broken.
std::unique_ptr<FrameSource> OpenInputs(const std::vector<std::string>& inputs);

}  // namespace flicmake
