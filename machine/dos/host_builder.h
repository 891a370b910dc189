// The builder's files on the host's file system, over the emulated DOS's files: the Linux
// adaptations of its name rules, temporary files that never overwrite a file, replacement by
// renaming. The Linux face and the headless test machine both offer them.
#pragma once

#include <string_view>

#include "common/fixed_string.h"
#include "machine/builder_services.h"
#include "machine/dos/dos_files.h"

namespace machine {

// "/" separates directories like "\", and only the part behind the last separator is upper-cased,
// so directory names keep their case on a case-sensitive file system.
extern const BuilderRules kHostBuilderRules;

class HostBuilderFiles : public BuilderFiles {
 public:
  // Neither is used before the face is constructed. `copy`: the host's copy between two files,
  // or null where the builder is to copy with reads and writes.
  HostBuilderFiles(Services& services, DosFiles& files, HostCopy copy = nullptr)
      : services_(services), files_(files), copy_(copy) {}

  const BuilderRules& Rules() override { return *rules_; }
  void SetRules(const BuilderRules& rules) { rules_ = &rules; }
  // The characters that separate directories on the host's file system: "/" on Linux, where "\"
  // is a character of a name; both "\" and "/" on Windows.
  void SetFileSystemSeparators(std::string_view separators) { fileSystemSeparators_ = separators; }
  // ".anipak-XXXXXXXX.tmp" in the directory of `name` (as the host's file system separates
  // directories), numbered from the time of day and made by CreateNewFile; a name taken
  // meanwhile is passed over.
  TemporaryFile CreateTemporaryBeside(const FixedString& name, bool executable) override;
  // The host's rename replaces the output in one step.
  bool Replace(std::string_view output, std::string_view temporary) override {
    return files_.Rename(temporary, output);
  }
  bool Erase(std::string_view name) override { return files_.Erase(name); }
  bool SameFile(std::string_view a, std::string_view b) override { return files_.SameFile(a, b); }
  bool IsDirectory(std::string_view name) override { return files_.IsDirectory(name); }
  CopyOutcome CopyRest(FileHandle from, FileHandle to) override {
    return copy_ == nullptr ? CopyOutcome::kNotOffered : files_.CopyRest(from, to, copy_);
  }

  // Creates a file of a name that no file has yet, a program if `executable`; kNoFile (with the
  // file error state set) when the name is taken or the file cannot be made.
  virtual FileHandle CreateNewFile(std::string_view name, bool executable) {
    return files_.Create(name, host::CreateMode::kExclusive, executable);
  }

 private:
  Services& services_;
  DosFiles& files_;
  HostCopy copy_;
  const BuilderRules* rules_ = &kHostBuilderRules;
  std::string_view fileSystemSeparators_ = "/";
};

}  // namespace machine
