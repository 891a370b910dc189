// DOS files of record size 1 over POSIX descriptors, with the sticky file error state: a failed
// operation sets it, and nothing but ClearError resets it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_string.h"
#include "machine/machine.h"

namespace machine {

class DosFiles {
 public:
  DosFiles() = default;
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // kNoFile when the open fails; every operation on kNoFile does nothing.
  FileHandle OpenRead(std::string_view name);
  FileHandle Create(std::string_view name, bool executable);
  void Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered);
  void Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written);
  void Seek(FileHandle file, std::int32_t position);
  std::int32_t FileSize(FileHandle file);
  std::int32_t FilePos(FileHandle file);
  void Close(FileHandle file);
  // Closes every file still open, as DOS does when a process ends.
  void CloseAll();
  std::uint32_t OpenCount() const;

  bool Rename(std::string_view from, std::string_view to);
  bool Erase(std::string_view name);
  bool SameFile(std::string_view a, std::string_view b) const;
  bool IsDirectory(std::string_view name) const;

  bool ErrorState() const { return errorState_; }
  void ClearError() { errorState_ = false; }
  FixedString LastErrorText() const;

 private:
  FileHandle Adopt(int descriptor);
  int Descriptor(FileHandle file) const;
  // Records a failure with the system's error number (0: a short transfer without one).
  void Fail(int errorNumber);

  std::vector<int> descriptors_;  // by handle; -1 for a free slot
  bool errorState_ = false;
  int lastError_ = -1;  // -1: nothing failed yet
};

}  // namespace machine
