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
  // The host's rules, as the faces on Linux (the Linux builder, the headless face) keep them.
  // Its name, as the builder's banner and syntax text give it.
  virtual std::string_view HostName() { return "Linux"; }
  // Whether a backslash separates directories in the host's file names ("/" always does): on
  // Windows, not on Linux, where it is a character of a name.
  virtual bool BackslashSeparates() { return false; }
};

// What the builder runs on: the services and the builder's files of one face.
struct BuilderMachine {
  Services& services;
  BuilderFiles& files;
};

}  // namespace machine
