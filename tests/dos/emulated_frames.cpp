// The Linux side of the comparison with a real VESA BIOS: plays a self-viewing program on the
// headless machine whose emulated card is configured from CARD.BIN (the memory and mode list a
// DOS BIOS reported, written by FRAMEDMP.EXE) and writes after every frame what FRAMEDMP.EXE
// writes there: a 16-byte header, the DAC and the visible rows. With OUTPUT "-" no frame is
// recorded; CARD.BIN "host" is the card of the emulating faces (Linux, Windows, the web). The
// console lines go to standard output, and the viewer's exit code is the program's.
// Usage: emulated_frames CARD.BIN|host PROGRAM OUTPUT|- [viewer parameters...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "anipak_version.h"
#include "common/little_endian.h"
#include "platform/headless/headless.h"
#include "viewer/run_viewer.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// CARD.BIN: u32 memory bytes, u16 count, then 12 bytes per mode.
bool CardFromReport(const std::vector<std::uint8_t>& report, machine::CardConfig& card) {
  if (report.size() < 6) return false;
  const std::uint16_t count = LoadU16(report.data() + 4);
  if (report.size() < 6 + 12u * count) return false;
  card.memoryBytes = LoadU32(report.data());
  card.logCalls = false;
  std::vector<machine::CardMode> modes;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t* row = report.data() + 6 + 12 * i;
    machine::CardMode mode;
    mode.number = LoadU16(row);
    mode.width = LoadU16(row + 2);
    mode.height = LoadU16(row + 4);
    mode.bitsPerPixel = row[6];
    mode.bytesPerScanLine = LoadU16(row + 7);
    mode.granularityKiB = LoadU16(row + 9);
    mode.described = row[11] != 0;
    modes.push_back(mode);
  }
  card.modes = modes;
  return true;
}

class RecordingMachine : public machine::HeadlessMachine {
 public:
  RecordingMachine(const machine::CardConfig& card, std::FILE* out) : HeadlessMachine(card), out_(out) {}
  void Present() override;

 private:
  std::FILE* out_;
  std::uint16_t frame_ = 0;
};

void RecordingMachine::Present() {
  HeadlessMachine::Present();
  if (out_ == nullptr) return;
  const machine::VideoCard& card = Card();
  std::uint8_t header[16] = {};
  StoreU16(header + 0, card.ModeNumber());
  StoreU16(header + 2, card.Width());
  StoreU16(header + 4, card.Height());
  StoreU16(header + 6, card.BitsPerPixel());
  StoreU16(header + 8, card.BytesPerLine());
  StoreU16(header + 10, frame_++);
  std::fwrite(header, 1, sizeof header, out_);
  std::fwrite(card.Dac(), 1, 768, out_);
  const std::size_t rowBytes = std::size_t{card.Width()} * ((card.BitsPerPixel() + 7) / 8);
  for (std::uint32_t y = 0; y < card.Height(); ++y) {
    std::fwrite(card.Memory() + std::size_t{y} * card.BytesPerLine(), 1, rowBytes, out_);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "Usage: emulated_frames CARD.BIN|host PROGRAM OUTPUT|- [viewer parameters...]\n");
    return 2;
  }
  machine::CardConfig card = machine::CardConfig::HostDefault();
  card.logCalls = false;
  if (std::string(argv[1]) != "host" && !CardFromReport(ReadAll(argv[1]), card)) {
    std::fprintf(stderr, "Error: %s: not a card report\n", argv[1]);
    return 1;
  }
  const bool record = std::string(argv[3]) != "-";
  std::FILE* out = record ? std::fopen(argv[3], "wb") : nullptr;
  if (record && out == nullptr) {
    std::fprintf(stderr, "Error: %s: cannot be created\n", argv[3]);
    return 1;
  }
  RecordingMachine m(card, out);
  m.SetOwnFile(argv[2]);
  m.SetParams(std::vector<std::string>(argv + 4, argv + argc));
  const int exitCode = m.Run([](machine::Machine& viewer) { RunViewer(viewer, kAnipakVersion); });
  for (const std::string& line : m.ConsoleLines()) std::printf("%s\n", line.c_str());
  return !record || std::fclose(out) == 0 ? exitCode : 1;
}
