// The builder's file operations beyond the services of every program: what lets it write a
// program file without ever losing one, and the rules of names on the face's file system. A
// builder's face offers these with the Services; no viewer face needs them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/fixed_string.h"
#include "machine/services.h"

namespace machine {

// What became of a whole-file copy (BuilderFiles::CopyRest).
enum class CopyOutcome : std::uint8_t {
  kCopied,       // every byte from the source's position to its end was written
  kReadFailed,   // a read failed: the file error state is set, with the read's reason
  kWriteFailed,  // a write failed: the file error state is set, with the write's reason
  kNotOffered,   // the face has no copy of its own and did nothing: the caller reads and writes
};

// What differs between the builder on DOS and on a host: how names are read and what the
// banner and the syntax text add.
struct BuilderRules {
  // The characters that end a directory part of a name ("\" on DOS).
  std::string_view separators;
  // True: the whole output name is upper-cased (DOS); false: only the part behind the last separator.
  bool upperCaseWholeName = true;
  // The banner's second line, the maker's notice.
  std::string_view notice;
  // Lines written after the syntax text.
  std::span<const std::string_view> syntaxNotes;
};

// A new file made under a name no file had, to be renamed into place once written.
struct TemporaryFile {
  FixedString name;
  FileHandle file = kNoFile;
  // True when a free name was found but the file could not be made (the file error state says why);
  // false with kNoFile: no free name could be found.
  bool createFailed = false;
};

class BuilderFiles {
 public:
  virtual const BuilderRules& Rules() = 0;
  // A new file in the directory of `name`, under a name no file has yet; `executable`: a program
  // (where the host marks programs), not a page.
  virtual TemporaryFile CreateTemporaryBeside(const FixedString& name, bool executable) = 0;
  // Puts `temporary` in the place of `output`, replacing a file of that name.
  virtual bool Replace(std::string_view output, std::string_view temporary) = 0;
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

 protected:
  // A face is never deleted through this interface.
  ~BuilderFiles() = default;
};

// What the builder runs on: the services and the builder's files of one face.
struct BuilderMachine {
  Services& services;
  BuilderFiles& files;
};

}  // namespace machine
