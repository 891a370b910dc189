// The builder's file operations beyond the services of every program: what lets it write a
// program file without ever losing one. A builder's face offers these with the Services; no
// viewer face needs them.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/services.h"

namespace machine {

// What became of a whole-file copy (BuilderFiles::CopyRest).
enum class CopyOutcome : std::uint8_t {
  kCopied,       // every byte from the source's position to its end was written
  kReadFailed,   // a read failed: the file error state is set, with the read's reason
  kWriteFailed,  // a write failed: the file error state is set, with the write's reason
  kNotOffered,   // the face has no copy of its own and did nothing: the caller reads and writes
};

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
  // Copies the rest of `from`, from its position to its end, to `to` at its position, with the
  // result of a loop of Read and Write: both positions end behind the bytes copied, and a
  // failure sets the file error state. A face whose host copies a file faster than reads and
  // writes through a buffer do (the kernel's copy on Linux) offers it; the others keep this
  // default, and the builder copies with its own reads and writes.
  virtual CopyOutcome CopyRest(FileHandle /*from*/, FileHandle /*to*/) { return CopyOutcome::kNotOffered; }
};

// What the builder runs on: the services and the builder's files of one face.
struct BuilderMachine {
  Services& services;
  BuilderFiles& files;
};

}  // namespace machine
