// Files given to the bare viewer as "anivu FILE", with the line each gets (NAME: the file's path)
// and the exit code: the table the process tests of every target run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "tools/flicwriter/flic_writer.h"

namespace named_files {

// Three frames and the ring frame, each with a chunk of 100 bytes: a file to cut.
inline flicwriter::Bytes FourRecords() {
  flicwriter::Flic flic;
  flic.width = 64;
  flic.height = 40;
  for (int i = 0; i < 4; ++i) {
    flicwriter::Frame frame;
    frame.chunks.push_back(flicwriter::Pstamp(100));
    flic.records.push_back(frame);
  }
  return flicwriter::Serialize(flic);
}

// Where record `index` of a FLIC whose frame 0 follows the header begins.
inline std::size_t RecordOffset(const flicwriter::Bytes& flic, int index) {
  std::size_t at = 128;
  for (int i = 0; i < index; ++i) at += LoadU32(flic.data() + at);
  return at;
}

inline flicwriter::Bytes CutBefore(std::size_t length) {
  flicwriter::Bytes flic = FourRecords();
  flic.resize(length);
  return flic;
}

// A 1x1 GIF, as any tool writes one.
inline flicwriter::Bytes TinyGif() {
  const char text[] =
      "GIF89a\1\0\1\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\4\1\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;";
  return flicwriter::Bytes(text, text + sizeof text - 1);
}

inline flicwriter::Bytes TextOf(const std::string& text) {
  return flicwriter::Bytes(text.begin(), text.end());
}

inline flicwriter::Bytes Noise() {
  flicwriter::Bytes bytes(4096);
  std::uint32_t state = 12345;
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  return bytes;
}

// "anivu FILE": the file the bare viewer is given, its line (NAME: the file's path) and exit code.
struct NamedFileCase {
  const char* name;
  std::function<flicwriter::Bytes()> file;
  std::string output;
  int exitCode;
  std::size_t nest = 0;  // the file lies in a nest of directories this long
};

inline void PrintTo(const NamedFileCase& c, std::ostream* out) { *out << c.name; }

inline const std::string kNotAFlic = "Error: NAME is not a FLIC animation.\n";
inline const std::string kCut = "Warning: NAME is cut short: the file ends in frame ";

inline std::vector<NamedFileCase> NamedFileCases() {
  return {
      {"Whole", FourRecords, "", 0},
      {"BehindA900CharacterPath", FourRecords, "", 0, 900},
      {"Gif", TinyGif, kNotAFlic, 1},
      {"Text", [] { return TextOf(std::string(300, 'x') + "\n"); }, kNotAFlic, 1},
      {"HtmlPage", [] { return TextOf("<!DOCTYPE html><title>t</title>" + std::string(200, ' ')); },
       kNotAFlic, 1},
      {"Noise", Noise, kNotAFlic, 1},
      {"NotAFlicBehindA900CharacterPath", Noise, kNotAFlic, 1, 900},
      {"CutInsideFrameZero", [] { return CutBefore(RecordOffset(FourRecords(), 0) + 60); },
       kCut + "0 of 3.\n", 1},
      {"CutBetweenFrames", [] { return CutBefore(RecordOffset(FourRecords(), 2)); }, kCut + "2 of 3.\n", 1},
      {"CutInsideTheRingFrame", [] { return CutBefore(RecordOffset(FourRecords(), 3) + 30); },
       kCut + "3 of 3.\n", 1},
      {"WithoutItsRingFrame", [] { return CutBefore(RecordOffset(FourRecords(), 3)); }, "", 0},
      {"SampleOneByteShort",
       [] { return flicwriter::ReadFile(ANIPAK_SOURCE_DIR "/tests/data/real/hopper.fli"); }, "", 0}};
}

// The case's line for the file at `path`, each line ended by `lineEnd`.
inline std::string ExpectedOutput(const NamedFileCase& c, const std::string& path,
                                  const std::string& lineEnd) {
  std::string out;
  for (char ch : c.output) {
    if (ch == '\n') {
      out += lineEnd;
    } else {
      out += ch;
    }
  }
  if (const std::size_t at = out.find("NAME"); at != std::string::npos) out.replace(at, 4, path);
  return out;
}

}  // namespace named_files
