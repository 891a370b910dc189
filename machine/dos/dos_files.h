// DOS files of record size 1 over the host's files, with the sticky file error state: a failed
// operation sets it, and nothing but ClearError resets it. The file position is kept here once
// known, so asking for it costs no system call. A regular file opened for reading is read whole
// into memory at its first read when it is no larger than a bound and no other file is held so:
// every later read is a copy from there, with no system call, and the file's later changes on the
// host go unseen. Another regular file is read through a cache of one stretch of its bytes, so
// that the many small reads of a frame loop cost one system call per stretch.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"
#include "machine/builder_services.h"
#include "machine/host_backend.h"
#include "machine/services.h"

namespace machine {

// One step of a host's copy between two files: up to `count` bytes of `from`, at `fromPosition`
// (when it is negative: at the file's own offset, which moves on), to `to` at its own offset.
struct HostCopyStep {
  std::int64_t result = 0;  // bytes copied, 0 at the end of `from`, or a negated error number
  bool writing = false;     // the error arose in writing `to`
};
using HostCopy = HostCopyStep (*)(host::File from, std::int64_t fromPosition, host::File to,
                                  std::uint32_t count);

class DosFiles {
 public:
  // `heldFileLimit`: the largest file held whole (0: none).
  explicit DosFiles(std::int64_t heldFileLimit = host::HeldFileLimit()) : heldLimit_(heldFileLimit) {}
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // kNoFile when the open fails; every operation on kNoFile does nothing.
  FileHandle OpenRead(std::string_view name);
  FileHandle Create(std::string_view name, host::CreateMode mode, bool executable);
  void Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered);
  void Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written);
  void Seek(FileHandle file, std::int32_t position);
  std::int32_t FileSize(FileHandle file);
  std::int32_t FilePos(FileHandle file);
  void Close(FileHandle file);
  // BuilderFiles::CopyRest with the host's copy `copy`; on a file that failed to open it does
  // nothing, as every operation does.
  CopyOutcome CopyRest(FileHandle from, FileHandle to, HostCopy copy);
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
  // As many files as a DOS process has handles.
  static constexpr std::size_t kMaxFiles = 20;
  static constexpr std::int64_t kUnknown = -1;

  static constexpr std::uint32_t kCacheBytes = 65536;

  struct OpenFile {
    host::File file = -1;              // -1 for a free handle
    std::int64_t position = kUnknown;  // the file position, once known
    // A regular file opened for reading: read at `position`, held or through the cache; the host
    // file's own offset is not used.
    bool cached = false;
    bool settled = false;  // whether it is held: settled at its first read
  };

  FileHandle Adopt(host::OpenedFile opened, bool cached);
  OpenFile* Find(FileHandle file);
  // Reads the file whole into memory when it may be held; on any failure it stays unheld.
  void Hold(FileHandle file, const OpenFile& open);
  // The file's bytes in memory go: the handle closes.
  void Forget(FileHandle file);
  // False when a system error ended the read (the state is set then).
  bool ReadCached(FileHandle file, OpenFile& open, std::uint8_t* out, std::uint32_t count,
                  std::uint32_t& done);
  // Reads up to `count` bytes at the position into `out`; -1 (with the state set) on an error.
  std::int64_t ReadAt(const OpenFile& open, std::uint8_t* out, std::uint32_t count);
  // Records a failure with the host's error number (kShortTransfer: a short transfer without one).
  void Fail(std::int64_t errorNumber);
  // A host call's result: false (with the state set) when it is a negated error number.
  bool Succeeded(std::int64_t result);

  static constexpr std::int64_t kNothingFailed = -1;
  static constexpr std::int64_t kShortTransfer = 0;

  OpenFile files_[kMaxFiles];
  // The cache: bytes [cacheStart_, cacheStart_ + cacheFill_) of the file cacheOwner_ names.
  FileHandle cacheOwner_ = kNoFile;
  std::int64_t cacheStart_ = 0;
  std::uint32_t cacheFill_ = 0;
  std::uint8_t cache_[kCacheBytes];
  std::int64_t heldLimit_;
  // The file heldOwner_ names, whole: heldSize_ bytes at held_.
  FileHandle heldOwner_ = kNoFile;
  std::uint8_t* held_ = nullptr;
  std::uint32_t heldSize_ = 0;
  bool errorState_ = false;
  std::int64_t lastError_ = kNothingFailed;
};

}  // namespace machine
