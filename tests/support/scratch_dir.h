// The tests' one scratch directory: a fresh directory per use under the test process's own
// temporary directory (test_main.cpp), removed with everything in it when the value goes; and a
// file or a deep nest of directories in one of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/flicwriter/flic_writer.h"

namespace testsupport {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = testing::TempDir() + "scratch-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make " << pattern;
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::string operator/(const std::string& name) const { return Path(name); }

  // Writes the file `name` here and returns its path.
  std::string Write(const std::string& name, const flicwriter::Bytes& bytes) const {
    flicwriter::WriteFile(Path(name), bytes);
    return Path(name);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  // Names of every entry, sorted, to see that nothing was left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A nest of directories here whose full path is at least `length` characters long.
  std::string Nest(std::size_t length) const {
    std::filesystem::path path = path_;
    while (path.string().size() < length) path /= std::string(50, 'n');
    std::filesystem::create_directories(path);
    return path.string();
  }

 private:
  std::filesystem::path path_;
};

// A file of the given bytes in a scratch directory of its own.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const flicwriter::Bytes& bytes) : path_(dir_.Write(name, bytes)) {}
  const std::string& Path() const { return path_; }

 private:
  ScratchDir dir_;
  std::string path_;
};

// A nest of directories at least `length` characters deep, in a scratch directory of its own.
class ScratchNest {
 public:
  explicit ScratchNest(std::size_t length) : path_(dir_.Nest(length)) {}
  const std::string& Path() const { return path_; }

 private:
  ScratchDir dir_;
  std::string path_;
};

}  // namespace testsupport
