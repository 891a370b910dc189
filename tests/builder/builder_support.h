// A fresh directory per test under the system's temporary directory, removed afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace buildertest {

class ScratchDir {
 public:
  ScratchDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("anipak-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Names of every entry, to see that nothing was left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// A small playable animation: palette and BYTE_RUN in frame 0, a delta in frame 1, the ring frame last.
inline flicwriter::Bytes SmallFlic(std::uint16_t width = 64, std::uint16_t height = 40) {
  using namespace flicwriter;
  Picture first = Picture::Filled(width, height, 1, 1);
  Picture second = first;
  for (std::uint16_t y = 0; y < height; y += 3) second.Row(y)[y % width] = 7;
  std::vector<std::uint8_t> rgb(768);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i);
  Flic flic;
  flic.width = width;
  flic.height = height;
  flic.speed = 10;
  flic.records.resize(3);
  flic.records[0].chunks = {FullPalette256(rgb), ByteRun(first)};
  flic.records[1].chunks = {DeltaFlc(first, second)};
  flic.records[2].chunks = {DeltaFlc(second, first)};
  return Serialize(flic);
}

}  // namespace buildertest
