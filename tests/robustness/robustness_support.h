// Bounded viewer runs for the robustness tests: the run's exit code, console lines, CPU time and
// the file ranges it read, checked against the rules for a clean end.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/bounded_play.h"
#include "fuzz/test_cards.h"
#include "machine/host/headless.h"
#include "machine/video/video_card.h"
#include "tools/flicwriter/flic_writer.h"

namespace robustness {

inline constexpr double kCpuSecondsPerRun = 2.0;

// The animation's place on the screen the card shows: rows and the bytes of each row, as the
// viewer centres a frame smaller than the screen.
struct FrameArea {
  std::uint32_t firstRow = 0, rows = 0, firstByte = 0, bytes = 0, bytesPerLine = 0;
};

inline FrameArea AreaOnScreen(const machine::VideoCard& card, std::uint16_t width, std::uint16_t height) {
  if (card.Kind() == machine::ScreenKind::Vga) return {0, 200, 0, 320, 320};
  const std::uint32_t bytesPerPixel =
      machine::BytesPerPixelOf(static_cast<std::uint8_t>(card.BitsPerPixel()));
  FrameArea area;
  area.bytesPerLine = card.BytesPerLine();
  area.firstRow = height < card.Height() ? card.Height() / 2 - height / 2 : 0;
  area.firstByte = width < card.Width() ? (card.Width() / 2 - width / 2) * bytesPerPixel : 0;
  area.rows = height;
  area.bytes = width * bytesPerPixel;
  return area;
}

// The headless machine, noting the file bytes each read delivers and, when the frame's size is
// given, whether any byte of video memory outside the frame changed from the 0 the mode set left
// there (checked as the screen goes back to text mode).
class WatchedMachine : public machine::HeadlessMachine {
 public:
  using HeadlessMachine::HeadlessMachine;
  void Read(machine::FileHandle file, void* destination, std::uint32_t count,
            std::uint32_t* delivered) override {
    const std::int32_t from = FilePos(file);
    HeadlessMachine::Read(file, destination, count, delivered);
    const std::int32_t to = FilePos(file);
    if (to > from) reads.emplace_back(from, to);
  }
  void TextMode() override {
    if (frameWidth != 0 && Card().Kind() != machine::ScreenKind::Text) NoteWritesOutsideFrame();
    HeadlessMachine::TextMode();
  }

  std::uint16_t frameWidth = 0, frameHeight = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> reads;  // [from, to) in file offsets
  std::vector<std::uint32_t> writesOutsideFrame;             // the first few addresses

 private:
  // Scans the memory between the frame's rows, in address order.
  void NoteWritesOutsideFrame() {
    const FrameArea area = AreaOnScreen(Card(), frameWidth, frameHeight);
    const std::uint32_t size = Card().MemorySize();
    std::uint32_t from = 0;
    for (std::uint32_t row = area.firstRow; row < area.firstRow + area.rows; ++row) {
      const std::uint32_t start = row * area.bytesPerLine + area.firstByte;
      NoteNonZero(from, std::min(start, size));
      from = start + area.bytes;
    }
    NoteNonZero(from, size);
  }
  void NoteNonZero(std::uint32_t from, std::uint32_t to) {
    const std::uint8_t* memory = Card().Memory();
    for (std::uint32_t a = from; a < to && writesOutsideFrame.size() < 4; ++a) {
      if (memory[a] != 0) writesOutsideFrame.push_back(a);
    }
  }
};

struct RunResult {
  int exitCode = 0;
  std::vector<std::string> lines;
  double cpuSeconds = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> reads;
  std::vector<std::uint32_t> writesOutsideFrame;
};

inline double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Plays `ownFile`; a frame size other than 0 x 0 has the writes outside the frame noted.
inline RunResult PlayMeasured(const machine::CardConfig& card, const std::string& ownFile, bool ownSpeed,
                              std::uint32_t escAtKeyTest = kEscAtKeyTest, std::uint16_t frameWidth = 0,
                              std::uint16_t frameHeight = 0) {
  WatchedMachine machine(card);
  machine.frameWidth = frameWidth;
  machine.frameHeight = frameHeight;
  RunResult result;
  const double before = CpuSeconds();
  result.exitCode = PlayBounded(machine, ownFile, ownSpeed, escAtKeyTest);
  result.cpuSeconds = CpuSeconds() - before;
  result.lines = machine.ConsoleLines();
  result.reads = machine.reads;
  result.writesOutsideFrame = machine.writesOutsideFrame;
  return result;
}

// Ended by itself in time, with exit code 0, 1 after at least one line, or the card's own
// run-time error.
inline void ExpectCleanEnd(const RunResult& result, const TestCard& card) {
  EXPECT_LT(result.cpuSeconds, kCpuSecondsPerRun);
  const bool cardError = card.runTimeError != 0 && result.exitCode == card.runTimeError;
  EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1 || cardError) << "exit code " << result.exitCode;
  EXPECT_FALSE(result.exitCode == 1 && result.lines.empty()) << "exit code 1 without a message";
  EXPECT_TRUE(result.writesOutsideFrame.empty())
      << "video memory changed outside the frame, first at " << result.writesOutsideFrame.front();
}

// Every read of a self-viewing file lay in the animation, apart from the read of the trailer.
inline void ExpectReadsInsideFlic(const RunResult& result, std::int32_t flicStart, std::int32_t flicEnd) {
  for (const auto& [from, to] : result.reads) {
    const bool inFlic = from >= flicStart && to <= flicEnd;
    const bool trailer = from == flicEnd && to == flicEnd + 4;
    EXPECT_TRUE(inFlic || trailer) << "read of bytes " << from << " to " << to << " outside the animation ("
                                   << flicStart << " to " << flicEnd << ")";
  }
}

// A scratch file in the test's temporary directory, removed when the value goes.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const flicwriter::Bytes& bytes)
      : path_((std::filesystem::path(testing::TempDir()) / name).string()) {
    flicwriter::WriteFile(path_, bytes);
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What stands for the viewer's executable in front of the animation.
inline const flicwriter::Bytes& StandInViewer() {
  static const flicwriter::Bytes viewer(64, 0x90);
  return viewer;
}

// Regular files of a directory, sorted by name; none when it does not exist.
inline std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A test name part made of letters, digits and underscores only.
inline std::string NamePart(const std::string& text) {
  std::string name;
  for (const char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The little-endian word at `offset`; 0 past the end.
inline std::uint16_t WordAt(const flicwriter::Bytes& bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) return 0;
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Writes the FLIC behind the stand-in viewer and plays it on every test card, at the animation's
// own speed and with /S0, checking each run's end and its reads.
inline void ExpectSelfViewingCleanEnds(const flicwriter::Bytes& flic,
                                       std::uint32_t escAtKeyTest = kEscAtKeyTest) {
  const ScratchFile own("self_viewing.exe", flicwriter::SelfViewing(StandInViewer(), flic));
  const auto flicStart = static_cast<std::int32_t>(StandInViewer().size());
  const auto flicEnd = flicStart + static_cast<std::int32_t>(flic.size());
  for (const TestCard& card : TestCards()) {
    for (const bool ownSpeed : {true, false}) {
      SCOPED_TRACE(std::string(card.name) + (ownSpeed ? " own speed" : " /S0"));
      const RunResult result =
          PlayMeasured(card.config, own.Path(), ownSpeed, escAtKeyTest, WordAt(flic, 8), WordAt(flic, 10));
      ExpectCleanEnd(result, card);
      ExpectReadsInsideFlic(result, flicStart, flicEnd);
    }
  }
}

}  // namespace robustness
