// Micro benchmarks of the hot decoders on the viewer's own code: BYTE_RUN and delta rows on the
// banked SVGA path and on mode 13h, one benchmark per kind of animation of the benchmark set
// (whole frames of every depth and deltas at every size), the packet walk alone beside some of
// them, and the banked PutPixel at 1, 2 and 3 bytes per pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_screen.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/decode/delta_opcodes.h"
#include "viewer/decode/delta_packets.h"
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
// makes it, or the file read itself for a body larger than one load) is part of each iteration.
void RunDecoder(benchmark::State& state, void (*decoder)(ViewerContext&), const std::vector<Bytes>& bodies,
                std::uint16_t width, std::uint16_t height, std::uint16_t depth,
                const machine::CardConfig& card = machine::CardConfig::HostDefault()) {
  BenchScreen screen(width, height, depth, card);
  screen.SetBodies(bodies);
  std::size_t next = 0;
  std::size_t bodyBytes = 0;
  for (auto _ : state) {
    screen.Load(next);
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

// The packet walk alone: the delta bodies read row by row and packet by packet as the decoder
// reads them, with nothing stored; beside the decoder's own benchmark on the same bodies, what its
// stores and their tests add to reading the packets.
template <class U>
struct UnstoredRow {
  std::int32_t column = 0;

  static constexpr std::int32_t FileBytes() { return U::kFileBytes; }
  static constexpr std::int32_t SkipBytes() { return U::kSkipBytes; }
  void Skip(std::int32_t bytes) { column += bytes; }
  template <bool kRepeat>
  void Put(const std::uint8_t*, std::int32_t units) {
    column += units * U::kStoredBytes;
  }
};

template <class U>
void WalkRow(ViewerContext& ctx, std::int32_t, std::int32_t packets, bool direct) {
  UnstoredRow<U> row;
  DecodePackets(ctx, row, packets, direct);
  benchmark::DoNotOptimize(row.column);
}

template <class U>
void WalkDeltaBody(ViewerContext& ctx) {
  WalkDeltaRows(ctx, WalkRow<U>, nullptr);
}

void BM_DeltaFlcSvga8WalkOnly(benchmark::State& state) {
  RunDecoder(state, WalkDeltaBody<FlcWord>, Deltas(flicwriter::DeltaFlc, 640, 480, 1), 640, 480, 8);
}
BENCHMARK(BM_DeltaFlcSvga8WalkOnly);

// One benchmark per kind of animation of bench/compare.sh's set, on the frames its file holds.

// Every frame a BYTE_RUN of wide bands: long runs, 640x480 at 8 bits.
void BM_KindBands640x480x8(benchmark::State& state) {
  RunDecoder(state, DecodeByteRunSvga,
             Bodies([](int frame) { return flicwriter::ByteRun(bench::BandsPicture(frame, 640, 480)).body; }),
             640, 480, 8);
}
BENCHMARK(BM_KindBands640x480x8);

void BM_KindDeltaFlc1024x768x8(benchmark::State& state) {
  RunDecoder(state, DecodeDeltaFlc, Deltas(flicwriter::DeltaFlc, 1024, 768, 1), 1024, 768, 8);
}
BENCHMARK(BM_KindDeltaFlc1024x768x8);

void BM_KindDeepLc640x480x16(benchmark::State& state) {
  RunDecoder(state, DecodeDeepLc, Deltas(flicwriter::DeepLc, 640, 480, 2), 640, 480, 16);
}
BENCHMARK(BM_KindDeepLc640x480x16);

// A card without 24-bit modes: 24-bit animations play on its 32-bit mode.
machine::CardConfig Card32() {
  machine::CardConfig card;
  card.modes = {{0x121, 640, 480, 32}};
  return card;
}

// The argument: the screen's bits per pixel, 24 or 32.
void BM_KindDeepLc640x480x24(benchmark::State& state) {
  const bool wide = state.range(0) == 32;
  RunDecoder(state, DecodeDeepLc, Deltas(flicwriter::DeepLc, 640, 480, 3), 640, 480, 24,
             wide ? Card32() : machine::CardConfig::HostDefault());
}
BENCHMARK(BM_KindDeepLc640x480x24)->Arg(24)->Arg(32);

void BM_KindDeepLc640x480x24WalkOnly(benchmark::State& state) {
  RunDecoder(state, WalkDeltaBody<DeepPixel3>, Deltas(flicwriter::DeepLc, 640, 480, 3), 640, 480, 24);
}
BENCHMARK(BM_KindDeepLc640x480x24WalkOnly);

// Whole frames of DEEP_BRUN: each body is larger than one load, so the reader refills from a file.
std::vector<Bytes> DeepBrunFrames(int width, int height, int bytesPerPixel) {
  return Bodies([=](int frame) {
    return flicwriter::DeepBrun(BallsPicture(5 * frame, width, height, bytesPerPixel)).body;
  });
}

void BM_KindDeepBrun640x480x16(benchmark::State& state) {
  RunDecoder(state, DecodeDeepRun, DeepBrunFrames(640, 480, 2), 640, 480, 16);
}
BENCHMARK(BM_KindDeepBrun640x480x16);

void BM_KindDeepBrun800x600x16(benchmark::State& state) {
  RunDecoder(state, DecodeDeepRun, DeepBrunFrames(800, 600, 2), 800, 600, 16);
}
BENCHMARK(BM_KindDeepBrun800x600x16);

void BM_KindDeepBrun640x480x24(benchmark::State& state) {
  const bool wide = state.range(0) == 32;
  RunDecoder(state, DecodeDeepRun, DeepBrunFrames(640, 480, 3), 640, 480, 24,
             wide ? Card32() : machine::CardConfig::HostDefault());
}
BENCHMARK(BM_KindDeepBrun640x480x24)->Arg(24)->Arg(32);

// The least any decoder of those bodies does: each row's packets read and stepped over in the
// body's bytes, nothing stored, no load; the floor beside the benchmarks above.
void RunRowsWalk(benchmark::State& state, const std::vector<Bytes>& bodies, std::uint16_t height,
                 std::uint32_t valueBytes) {
  std::size_t next = 0;
  for (auto _ : state) {
    const std::uint8_t* p = bodies[next].data();
    const std::uint8_t* const end = p + bodies[next].size();
    std::uint32_t values = 0;
    for (std::uint16_t y = 0; y < height && p < end; ++y) {
      for (std::uint32_t packets = *p++; packets > 0 && p < end; --packets) {
        const auto count = static_cast<std::int8_t>(*p);
        const std::uint32_t n =
            count < 0 ? static_cast<std::uint32_t>(-count) : static_cast<std::uint32_t>(count);
        values += n;
        p += 1 + (count < 0 ? n : 1) * valueBytes;
      }
    }
    benchmark::DoNotOptimize(values);
    next = (next + 1) % bodies.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * height);
}

void BM_KindDeepBrun640x480x16WalkOnly(benchmark::State& state) {
  RunRowsWalk(state, DeepBrunFrames(640, 480, 2), 480, 2);
}
BENCHMARK(BM_KindDeepBrun640x480x16WalkOnly);

void BM_KindDeepBrun640x480x24WalkOnly(benchmark::State& state) {
  RunRowsWalk(state, DeepBrunFrames(640, 480, 3), 480, 3);
}
BENCHMARK(BM_KindDeepBrun640x480x24WalkOnly);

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
