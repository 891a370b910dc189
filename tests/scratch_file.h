// A file written into the test process's temporary directory and removed when the value goes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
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

// A nest of directories in the test process's temporary directory whose full path is at least
// `length` characters long, removed with all it holds when the value goes.
class ScratchNest {
 public:
  ScratchNest(const std::string& name, std::size_t length)
      : root_(std::filesystem::path(testing::TempDir()) / name) {
    std::filesystem::path path = root_;
    while (path.string().size() < length) path /= std::string(50, 'n');
    std::filesystem::create_directories(path);
    path_ = path.string();
  }
  ~ScratchNest() { std::filesystem::remove_all(root_); }
  ScratchNest(const ScratchNest&) = delete;
  ScratchNest& operator=(const ScratchNest&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::filesystem::path root_;
  std::string path_;
};
