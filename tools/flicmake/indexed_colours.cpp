// libimagequant's histogram collects the colours of all frames; the palette quantized from it is then
// used to remap each frame, so every frame shares one palette. Posterization by 2 bits makes the
// quantizer judge its colours as the 6-bit DAC will show them.
#include "tools/flicmake/indexed_colours.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <cstring>

#include "tools/flicmake/error.h"

namespace flicmake {

namespace {

constexpr int kDacDroppedBits = 2;

std::uint8_t Expand6(std::uint32_t v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); }

std::uint32_t Key(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

std::vector<std::uint8_t> Rgba(const Rgb& rgb) {
  std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4);
  for (std::size_t i = 0, o = 0; i < rgb.size(); i += 3, o += 4) {
    std::memcpy(&rgba[o], &rgb[i], 3);
    rgba[o + 3] = 255;
  }
  return rgba;
}

}  // namespace

struct IndexedColours::Quantizer {
  liq_attr* attr = liq_attr_create();
  liq_histogram* histogram = nullptr;
  liq_result* result = nullptr;
  ~Quantizer() {
    if (result != nullptr) liq_result_destroy(result);
    if (histogram != nullptr) liq_histogram_destroy(histogram);
    if (attr != nullptr) liq_attr_destroy(attr);
  }
  std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(1u << 18, 0);  // pixels per 6-bit colour
  // The DAC shows 6 bits, so colours are counted at 6 bits; the quantizer gets the counts at the end.
  void Add(const Rgb& rgb) {
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      std::uint32_t& n = counts[(rgb[i] >> 2) << 12 | (rgb[i + 1] >> 2) << 6 | rgb[i + 2] >> 2];
      if (n < 0xFFFFFFFF) ++n;
    }
  }
  void Quantize() {
    std::vector<liq_histogram_entry> entries;
    for (std::uint32_t key = 0; key < counts.size(); ++key) {
      if (counts[key] == 0) continue;
      const auto c = [&](int shift) { return static_cast<unsigned char>(Expand6(key >> shift & 0x3F)); };
      entries.push_back(liq_histogram_entry{liq_color{c(12), c(6), c(0), 255}, counts[key]});
    }
    if (liq_histogram_add_colors(histogram, attr, entries.data(), static_cast<int>(entries.size()), 0) !=
            LIQ_OK ||
        liq_histogram_quantize(histogram, attr, &result) != LIQ_OK)
      throw Error("the colour quantizer failed to build a palette");
  }
};

IndexedColours::IndexedColours(std::uint16_t width, std::uint16_t height, const Pass& pass, bool dither,
                               const std::function<void(std::size_t)>& progress)
    : width_(width), height_(height), dither_(dither) {
  std::size_t read = 0, exactUpTo = 0;
  pass([&](const Rgb& rgb) {
    if (quantizer_ == nullptr && !AddExactColours(rgb)) {
      StartQuantizer();
      exactUpTo = read;
    }
    if (quantizer_ != nullptr) quantizer_->Add(rgb);
    progress(++read);
  });
  // More than 256 colours: the frames read before that go into the quantizer's histogram after all.
  if (exactUpTo > 0) {
    std::size_t again = 0;
    pass([&](const Rgb& rgb) {
      if (again++ < exactUpTo) quantizer_->Add(rgb);
    });
  }
  std::vector<std::uint8_t> found;  // entries in the order the quantizer or the frames give them
  if (quantizer_ != nullptr) {
    quantizer_->Quantize();
    liq_set_dithering_level(quantizer_->result, dither ? 1.0f : 0.0f);
    const liq_palette* palette = liq_get_palette(quantizer_->result);
    for (unsigned i = 0; i < palette->count; ++i) {
      found.insert(found.end(), {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    }
  } else {
    found.resize(colours_.size() * 3);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      std::uint8_t* entry = &found[order_[i] * 3];
      entry[0] = static_cast<std::uint8_t>(colours_[i] >> 16);
      entry[1] = static_cast<std::uint8_t>(colours_[i] >> 8);
      entry[2] = static_cast<std::uint8_t>(colours_[i]);
    }
  }
  PlaceEntries(found);
}

IndexedColours::~IndexedColours() = default;

// The screen around a smaller animation shows entry 0, so entry 0 is black and used by no pixel when
// the animation leaves an entry free, and otherwise holds the darkest colour. The viewer's table starts
// black, so entries the DAC shows as black need not be written when they come last. `place_` maps the
// found order to the new one.
void IndexedColours::PlaceEntries(const std::vector<std::uint8_t>& found) {
  const std::size_t entries = found.size() / 3;
  const auto black = [&](std::size_t e) {
    return (found[3 * e] | found[3 * e + 1] | found[3 * e + 2]) >> 2 == 0;
  };
  const auto luma = [&](std::size_t e) {
    return 299 * found[3 * e] + 587 * found[3 * e + 1] + 114 * found[3 * e + 2];
  };
  std::size_t first = entries;  // the entry that goes to 0; none when entry 0 is left black
  if (entries == 256) {
    first = 0;
    for (std::size_t e = 1; e < entries; ++e)
      if (luma(e) < luma(first)) first = e;
  }
  place_.assign(256, 0);
  palette_.assign(3, 0);
  firstSearched_ = first < entries ? 0 : 1;
  if (first < entries) {
    place_[first] = 0;
    std::copy_n(found.begin() + static_cast<std::ptrdiff_t>(3 * first), 3, palette_.begin());
  }
  for (const bool blackPass : {false, true}) {
    for (std::size_t e = 0; e < entries; ++e) {
      if (e == first || black(e) != blackPass) continue;
      place_[e] = static_cast<std::uint8_t>(palette_.size() / 3);
      palette_.insert(palette_.end(), found.begin() + static_cast<std::ptrdiff_t>(3 * e),
                      found.begin() + static_cast<std::ptrdiff_t>(3 * e + 3));
    }
  }
}

// Adds the frame's colours in order of first appearance; false when they pass 256.
bool IndexedColours::AddExactColours(const Rgb& rgb) {
  std::uint32_t last = 0xFFFFFFFF;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    const std::uint32_t key = Key(&rgb[i]);
    if (key == last) continue;
    last = key;
    const auto at = std::lower_bound(colours_.begin(), colours_.end(), key);
    if (at != colours_.end() && *at == key) continue;
    if (colours_.size() == 256) return false;
    order_.insert(order_.begin() + (at - colours_.begin()), static_cast<std::uint8_t>(colours_.size()));
    colours_.insert(at, key);
  }
  return true;
}

void IndexedColours::StartQuantizer() {
  // The quantizer's loops are short (a histogram of at most 2^18 colours): on more threads they
  // took more time, the threads spinning between them (a 10 s clip: 4.8 s on one, 6.6 s on 15).
  omp_set_num_threads(1);
  quantizer_ = std::make_unique<Quantizer>();
  if (quantizer_->attr == nullptr) throw Error("the colour quantizer cannot start");
  liq_set_max_colors(quantizer_->attr, 256);
  liq_set_min_posterization(quantizer_->attr, kDacDroppedBits);
  quantizer_->histogram = liq_histogram_create(quantizer_->attr);
  colours_.clear();
  order_.clear();
}

// Without dithering each colour maps to one entry, the nearest to it as the 6-bit DAC shows colours; the
// entry of every 6-bit colour is searched once and remembered, which is much faster than the
// quantizer's own remapping of every frame.
std::uint8_t IndexedColours::Nearest(const std::uint8_t* rgb) {
  const std::uint32_t key = (rgb[0] >> 2) << 12 | (rgb[1] >> 2) << 6 | rgb[2] >> 2;
  if (nearest_.empty()) nearest_.assign(1u << 18, -1);
  if (nearest_[key] >= 0) return static_cast<std::uint8_t>(nearest_[key]);
  std::size_t best = firstSearched_;
  long bestDistance = -1;
  for (std::size_t e = firstSearched_; e < palette_.size() / 3; ++e) {
    long distance = 0;
    for (int c = 0; c < 3; ++c) {
      const long d = static_cast<long>(rgb[c] >> 2) - (palette_[3 * e + c] >> 2);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = e;
    }
  }
  nearest_[key] = static_cast<std::int16_t>(best);
  return static_cast<std::uint8_t>(best);
}

flicwriter::Picture IndexedColours::Index(const Rgb& rgb) {
  flicwriter::Picture picture = flicwriter::Picture::Filled(width_, height_, 1, 0);
  if (quantizer_ != nullptr && !dither_) {
    for (std::size_t i = 0, o = 0; i < rgb.size(); i += 3, ++o) picture.pixels[o] = Nearest(&rgb[i]);
    return picture;
  }
  if (quantizer_ != nullptr) {
    const std::vector<std::uint8_t> rgba = Rgba(rgb);
    liq_image* image = liq_image_create_rgba(quantizer_->attr, rgba.data(), width_, height_, 0);
    const liq_error status = image != nullptr
                                 ? liq_write_remapped_image(quantizer_->result, image, picture.pixels.data(),
                                                            picture.pixels.size())
                                 : LIQ_OUT_OF_MEMORY;
    if (image != nullptr) liq_image_destroy(image);
    if (status != LIQ_OK) throw Error("the colour quantizer failed to map a frame");
    for (std::uint8_t& index : picture.pixels) index = place_[index];
    return picture;
  }
  std::uint32_t lastKey = 0xFFFFFFFF;
  std::uint8_t lastIndex = 0;
  for (std::size_t i = 0, o = 0; i < rgb.size(); i += 3, ++o) {
    const std::uint32_t key = Key(&rgb[i]);
    if (key != lastKey) {
      lastKey = key;
      const auto at = std::lower_bound(colours_.begin(), colours_.end(), key);
      if (at == colours_.end() || *at != key) throw Error("an input changed while it was being read");
      lastIndex = place_[order_[static_cast<std::size_t>(at - colours_.begin())]];
    }
    picture.pixels[o] = lastIndex;
  }
  return picture;
}

}  // namespace flicmake
