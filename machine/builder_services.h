// The builder's file operations beyond the services of every program: what lets it write a
// program file without ever losing one. A builder's face offers these with the Services; no
// viewer face needs them.
#pragma once

#include <string_view>

#include "machine/services.h"

namespace machine {

class BuilderFiles {
 public:
  virtual ~BuilderFiles() = default;
  // Creates a program file of a name that no file has yet; kNoFile (with the file error state
  // set) when the name is taken or the file cannot be made.
  virtual FileHandle CreateNewExecutable(std::string_view name) = 0;
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  virtual bool Erase(std::string_view name) = 0;
  // True when both names lead to one existing file.
  virtual bool SameFile(std::string_view a, std::string_view b) = 0;
  virtual bool IsDirectory(std::string_view name) = 0;
};

// What the builder runs on: the services and the builder's files of one face.
struct BuilderMachine {
  Services& services;
  BuilderFiles& files;
};

}  // namespace machine
