// memory_floor: what one frame of an animation costs at least, in bytes moved, and how fast this
// machine moves bytes. For each FILE it prints the bytes a frame reads (its frame record) and the
// screen bytes it changes (all of the animation's area for a frame drawn whole), averaged over
// the frames played after the first; with --memcpy the bandwidth of a cached memcpy in bytes/s.
// bench/compare.sh turns both into a floor of frames/s.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "tools/flicexport/export_session.h"

namespace {

constexpr const char* kUsage =
    "Usage: memory_floor --memcpy | FILE...\n"
    "--memcpy: prints the bytes/s of a memcpy of 1 MiB that stays in the cache.\n"
    "FILE: prints  FILE READ_BYTES_PER_FRAME CHANGED_BYTES_PER_FRAME\n";

// Best of several timed rounds of memcpy over one 1 MiB block, each lasting at least 50 ms.
double MemcpyBandwidth() {
  constexpr std::size_t kBytes = 1u << 20;
  std::vector<std::uint8_t> from(kBytes, 1), to(kBytes, 0);
  double best = 0;
  for (int round = 0; round < 7; ++round) {
    std::uint64_t copied = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    do {
      for (int i = 0; i < 16; ++i) {
        from[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(round + i);
        std::memcpy(to.data(), from.data(), kBytes);
        asm volatile("" : : "r"(to.data()) : "memory");
      }
      copied += 16 * kBytes;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (seconds < 0.05);
    if (copied / seconds > best) best = copied / seconds;
  }
  return best;
}

// One frame record: its size and whether a chunk of it redraws the whole frame.
struct Record {
  std::uint32_t size = 0;
  bool whole = false;
};

bool IsWholeFrameChunk(std::uint16_t type) { return type == 13 || type == 15 || type == 16 || type == 25; }

// Records 0..frames (the ring frame last); false when they do not lie in the file.
bool ReadRecords(const std::vector<std::uint8_t>& flic, std::vector<Record>& records) {
  const std::uint32_t frames = LoadU16(flic.data() + 6);
  const bool flc = LoadU16(flic.data() + 4) != 0xAF11;
  std::uint64_t position = flc && LoadU32(flic.data() + 80) != 0 ? LoadU32(flic.data() + 80) : 128;
  for (std::uint32_t i = 0; i <= frames; ++i) {
    if (position + 16 > flic.size()) return false;
    Record record{LoadU32(flic.data() + position), false};
    if (record.size < 16 || position + record.size > flic.size()) return false;
    std::uint64_t chunk = position + 16;
    for (std::uint32_t c = 0; c < LoadU16(flic.data() + position + 6) && chunk + 6 <= position + record.size;
         ++c) {
      record.whole = record.whole || IsWholeFrameChunk(LoadU16(flic.data() + chunk + 4));
      const std::uint32_t size = LoadU32(flic.data() + chunk);
      if (size < 6) break;
      chunk += size;
    }
    records.push_back(record);
    position += record.size;
  }
  return frames > 0;
}

// The bytes each frame must move after the first, averaged over two passes: its record, read,
// and the screen bytes it changes (a whole-frame chunk: every byte of the animation's area).
bool MeanFrameBytes(const std::vector<std::uint8_t>& flic, double& read, double& written,
                    std::string& error) {
  std::vector<Record> records;
  if (!ReadRecords(flic, records)) {
    error = "bad frame records";
    return false;
  }
  const std::size_t frames = records.size() - 1;
  flicexport::PlayRequest request;
  request.flic = flic;
  request.passes = 2;
  std::vector<std::uint8_t> previous;
  std::uint64_t readTotal = 0, writtenTotal = 0, transitions = 0;
  const flicexport::PlayResult result = flicexport::Play(request, [&](const flicexport::ShownFrame& frame) {
    std::vector<std::uint8_t> screen = frame.NativeBytes(false);
    const std::size_t i = frame.index;
    if (i > 0 && previous.size() == screen.size()) {
      const Record& record = records[i <= frames ? i : (i - 1) % frames + 1];
      readTotal += record.size;
      if (record.whole) {
        writtenTotal += screen.size();
      } else {
        for (std::size_t b = 0; b < screen.size(); ++b) writtenTotal += screen[b] != previous[b];
      }
      ++transitions;
    }
    previous.swap(screen);
  });
  if (!result.error.empty() || result.exitCode != 0 || transitions == 0) {
    error = result.error.empty() ? "the viewer shows too few frames" : result.error;
    return false;
  }
  read = static_cast<double>(readTotal) / static_cast<double>(transitions);
  written = static_cast<double>(writtenTotal) / static_cast<double>(transitions);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 1 : 0;
  }
  if (std::strcmp(argv[1], "--memcpy") == 0) {
    std::printf("%.0f\n", MemcpyBandwidth());
    return 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::uint8_t> flic;
    std::string error;
    double read = 0, written = 0;
    if (!flicexport::LoadAnimation(argv[i], flic, error) || !MeanFrameBytes(flic, read, written, error)) {
      std::fprintf(stderr, "Error: %s: %s\n", argv[i], error.c_str());
      status = 1;
      continue;
    }
    std::printf("%s %.0f %.0f\n", argv[i], read, written);
  }
  return status;
}
