// Bounded viewer runs for the robustness tests: the run's exit code, console lines, CPU time, the
// file ranges it read and the video memory it changed, checked against the rules for a clean end.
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
#include "fuzz/watched_machine.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"

namespace robustness {

inline constexpr double kCpuSecondsPerRun = 2.0;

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

// Plays `ownFile`; with the FLIC it holds, the surroundings of the FLIC's frame are watched.
inline RunResult PlayMeasured(const machine::CardConfig& card, const std::string& ownFile, bool ownSpeed,
                              std::uint32_t escAtKeyTest = kEscAtKeyTest,
                              const flicwriter::Bytes* flic = nullptr) {
  WatchedMachine machine(card);
  if (flic != nullptr) machine.WatchFrameOf(*flic);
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
    EXPECT_TRUE(ReadInsideFlic({from, to}, flicStart, flicEnd))
        << "read of bytes " << from << " to " << to << " outside the animation (" << flicStart << " to "
        << flicEnd << ")";
  }
}

using testsupport::ScratchFile;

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
      const RunResult result = PlayMeasured(card.config, own.Path(), ownSpeed, escAtKeyTest, &flic);
      ExpectCleanEnd(result, card);
      ExpectReadsInsideFlic(result, flicStart, flicEnd);
    }
  }
}

}  // namespace robustness
