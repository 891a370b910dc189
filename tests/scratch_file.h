// A file written into the test process's temporary directory and removed when the value goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/flicwriter/flic_writer.h"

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
