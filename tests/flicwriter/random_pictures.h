// Random pictures for the round-trip tests: rows of noise mixed with runs long enough to need splitting.
#pragma once

#include <random>

#include "tools/flicwriter/flic_writer.h"

namespace testpictures {

// Fills units [from, to) of a row with a mix of runs of up to 300 units and noise.
inline void Scribble(std::mt19937& rng, std::uint8_t* row, std::size_t unitSize, std::size_t from,
                     std::size_t to) {
  std::size_t u = from;
  while (u < to) {
    const std::size_t length =
        std::min<std::size_t>(to - u, rng() % 3 == 0 ? rng() % 300 + 1 : rng() % 6 + 1);
    const bool run = rng() % 2 == 0;
    std::uint8_t value[4] = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                             static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    for (std::size_t i = 0; i < length; ++i, ++u) {
      for (std::size_t b = 0; b < unitSize; ++b)
        row[u * unitSize + b] = run ? value[b] : static_cast<std::uint8_t>(rng());
    }
  }
}

inline flicwriter::Picture RandomPicture(std::mt19937& rng, std::uint16_t width, std::uint16_t height,
                                         std::uint16_t bytesPerPixel) {
  flicwriter::Picture p = flicwriter::Picture::Filled(width, height, bytesPerPixel, 0);
  for (std::uint16_t y = 0; y < height; ++y) Scribble(rng, p.Row(y), bytesPerPixel, 0, width);
  return p;
}

// A copy of previous with random stretches of random rows changed; about a third of the rows keep their
// bytes.
inline flicwriter::Picture Changed(std::mt19937& rng, const flicwriter::Picture& previous) {
  flicwriter::Picture next = previous;
  for (std::uint16_t y = 0; y < next.height; ++y) {
    if (rng() % 3 == 0) continue;
    for (int stretches = rng() % 4 + 1; stretches > 0; --stretches) {
      const std::size_t from = rng() % next.width;
      const std::size_t to = from + 1 + rng() % (next.width - from);
      Scribble(rng, next.Row(y), next.bytesPerPixel, from, to);
    }
  }
  return next;
}

}  // namespace testpictures
