// The file each fuzzing process writes its input to.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace robustness {

// A file of this fuzzing process (in memory where the system offers it), removed at its end.
struct ProcessFile {
  explicit ProcessFile(const std::string& suffix)
      : path((std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path()) /
             ("anipak-fuzz-" + std::to_string(::getpid()) + suffix)) {}
  ~ProcessFile() { std::filesystem::remove(path); }
  std::string path;
};

}  // namespace robustness
