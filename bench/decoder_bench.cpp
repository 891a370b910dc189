// Micro benchmarks of the hot decoders on the viewer's own code: BYTE_RUN and delta rows on the
// banked SVGA path and on mode 13h, and the banked PutPixel at 1, 2 and 3 bytes per pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_screen.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/vga_deltas.h"
#include "viewer/display/banking.h"

namespace {

using bench::BallsPicture;
using bench::BenchScreen;
using flicwriter::Bytes;
using flicwriter::Picture;

// The top `rows` rows of a picture.
Picture TopRows(const Picture& picture, std::uint16_t rows) {
  Picture top = picture;
  top.height = rows;
  top.pixels.resize(static_cast<std::size_t>(picture.width) * picture.bytesPerPixel * rows);
  return top;
}

// Bodies of one kind for several frames: a benchmark that decoded one body over and over would
// let the branch predictor learn it.
constexpr int kVariants = 8;

template <typename MakeBody>
std::vector<Bytes> Bodies(MakeBody make) {
  std::vector<Bytes> bodies;
  for (int frame = 0; frame < kVariants; ++frame) bodies.push_back(make(frame));
  return bodies;
}

// Loads and decodes the bodies in turn on a screen for an animation of width x height x depth;
// counts rows and the frame's bytes. The load (a copy into FrameDataBuffer, as the file read
// makes it) is part of each iteration.
void RunDecoder(benchmark::State& state, void (*decoder)(ViewerContext&), const std::vector<Bytes>& bodies,
                std::uint16_t width, std::uint16_t height, std::uint16_t depth) {
  BenchScreen screen(width, height, depth);
  std::size_t next = 0;
  std::size_t bodyBytes = 0;
  for (auto _ : state) {
    screen.Load(bodies[next]);
    bodyBytes += bodies[next].size();
    if (!screen.Decode(decoder)) state.SkipWithError("the body ran out");
    benchmark::ClobberMemory();
    next = (next + 1) % bodies.size();
  }
  const auto iterations = static_cast<std::int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * height);
  state.SetBytesProcessed(iterations * width * height * ((depth + 7) / 8));
  state.counters["body_bytes"] = static_cast<double>(bodyBytes) / static_cast<double>(iterations);
}

// BYTE_RUN of 640 x 96 rows (a body that fits one load), centred on the 640x480 screen, so some
// rows cross a bank boundary.
void BM_ByteRunSvga(benchmark::State& state) {
  RunDecoder(state, DecodeByteRunSvga, Bodies([](int frame) {
               return flicwriter::ByteRun(TopRows(BallsPicture(frame, 640, 480, 1), 96)).body;
             }),
             640, 96, 8);
}
BENCHMARK(BM_ByteRunSvga);

void BM_ByteRunVga(benchmark::State& state) {
  RunDecoder(state, DecodeByteRunVga,
             Bodies([](int frame) { return flicwriter::ByteRun(BallsPicture(frame, 320, 200, 1)).body; }),
             320, 200, 8);
}
BENCHMARK(BM_ByteRunVga);

// A delta body from frame f to frame f + 1 of the balls animation at one size and depth.
template <typename Encoder>
std::vector<Bytes> Deltas(Encoder encode, int width, int height, int bytesPerPixel) {
  return Bodies([&](int frame) {
    return encode(BallsPicture(frame, width, height, bytesPerPixel),
                  BallsPicture(frame + 1, width, height, bytesPerPixel))
        .body;
  });
}

void BM_DeltaFlcSvga8(benchmark::State& state) {
  RunDecoder(state, DecodeDeltaFlc, Deltas(flicwriter::DeltaFlc, 640, 480, 1), 640, 480, 8);
}
BENCHMARK(BM_DeltaFlcSvga8);

void BM_DeltaFlcVga(benchmark::State& state) {
  RunDecoder(state, DecodeDeltaFlcVga, Deltas(flicwriter::DeltaFlc, 320, 200, 1), 320, 200, 8);
}
BENCHMARK(BM_DeltaFlcVga);

void BM_DeltaFliVga(benchmark::State& state) {
  RunDecoder(state, DecodeDeltaFliVga, Deltas(flicwriter::DeltaFli, 320, 200, 1), 320, 200, 8);
}
BENCHMARK(BM_DeltaFliVga);

void BM_DeepLc16(benchmark::State& state) {
  RunDecoder(state, DecodeDeepLc, Deltas(flicwriter::DeepLc, 800, 600, 2), 800, 600, 16);
}
BENCHMARK(BM_DeepLc16);

// PutPixel over every pixel of a 640x480 frame; the argument is the depth.
void BM_PutPixel(benchmark::State& state) {
  const auto depth = static_cast<std::uint16_t>(state.range(0));
  BenchScreen screen(640, 480, depth);
  ViewerContext& ctx = screen.ctx;
  const std::uint16_t pixelBytes = ctx.display.BytesPerPixel;
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  for (auto _ : state) {
    for (std::uint32_t y = 0; y < 480; ++y) {
      for (std::uint16_t x = 0; x < 640 * pixelBytes; x = static_cast<std::uint16_t>(x + pixelBytes)) {
        PutPixel(ctx, x, y, pixel);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_PutPixel)->Arg(8)->Arg(16)->Arg(24);

}  // namespace

BENCHMARK_MAIN();
