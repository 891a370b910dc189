// 8-bit pictures: palette indices into one palette for the whole animation. When all frames together
// use at most 256 colours the palette holds exactly those; otherwise libimagequant builds it from every
// frame, told that the viewer's DAC shows only 6 bits per component.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tools/flicmake/frame_source.h"
#include "tools/flicwriter/flic_writer.h"

namespace flicmake {

class IndexedColours {
 public:
  // One pass over the animation: calls its argument with every frame, in order.
  using Pass = std::function<void(const std::function<void(const Rgb&)>&)>;
  // Runs `pass` once, or twice when the frames hold more than 256 colours; `progress` is told the
  // number of frames read so far.
  IndexedColours(std::uint16_t width, std::uint16_t height, const Pass& pass, bool dither,
                 const std::function<void(std::size_t)>& progress);
  ~IndexedColours();
  IndexedColours(const IndexedColours&) = delete;
  IndexedColours& operator=(const IndexedColours&) = delete;

  // Red, green and blue of each entry, 8 bits each; at most 256 entries: entry 0 black and unused when
  // the animation leaves an entry free, else its darkest colour; those the DAC shows black last.
  const std::vector<std::uint8_t>& Palette() const { return palette_; }
  bool Quantized() const { return quantizer_ != nullptr; }
  flicwriter::Picture Index(const Rgb& rgb);

 private:
  struct Quantizer;
  void StartQuantizer();
  bool AddExactColours(const Rgb& rgb);
  void PlaceEntries(const std::vector<std::uint8_t>& found);
  std::uint8_t Nearest(const std::uint8_t* rgb);

  std::uint16_t width_;
  std::uint16_t height_;
  bool dither_;
  std::vector<std::uint8_t> palette_;
  std::vector<std::uint32_t> colours_;  // the exact colours, sorted, as 0xRRGGBB; their index in order_
  std::vector<std::uint8_t> order_;
  std::vector<std::uint8_t> place_;  // palette entry of each found entry
  std::unique_ptr<Quantizer> quantizer_;
  std::size_t firstSearched_ = 0;      // the first entry pixels may take: 1 when entry 0 is kept black
  std::vector<std::int16_t> nearest_;  // palette entry of each 6-bit colour, -1 until searched
};

}  // namespace flicmake
