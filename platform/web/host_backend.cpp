// The shared emulation's host on a web page: the one file there is, the page's own file, read
// from the page; nothing can be created or changed; memory from the module's heap; the image
// base 0, since WebAssembly code has an address space of its own.
#include "machine/host_backend.h"

#include <cstdlib>

#include "platform/web/own_file.h"

namespace machine::host {

namespace {

// The few error numbers this host reports, with their texts.
enum Error : std::int64_t {
  kNoSuchFile = 2,
  kReadOnly = 30,
  kBadFile = 9,
  kTooManyFiles = 24,
  kInvalid = 22,
};

constexpr File kOwnFile = 3;
std::int64_t position = 0;  // of the own file, for the reads that are not positional

std::int64_t Failure(Error error) { return -static_cast<std::int64_t>(error); }

}  // namespace

OpenedFile OpenRead(std::string_view name) {
  if (!web::IsOwnFile(name)) return {Failure(kNoSuchFile), false};
  position = 0;
  return {kOwnFile, true};
}

OpenedFile Create(std::string_view, CreateMode, bool) { return {Failure(kReadOnly), false}; }

// The page's file is in the page's memory already; a copy would double it in a heap of fixed size.
std::int64_t HeldFileLimit() { return 0; }

std::int64_t ReadAt(File file, void* destination, std::uint32_t count, std::int64_t at) {
  if (file != kOwnFile) return Failure(kBadFile);
  if (at < 0) return Failure(kInvalid);
  if (at > 0xFFFF'FFFF) return 0;
  return web::ReadOwnFile(static_cast<std::uint32_t>(at), static_cast<std::uint8_t*>(destination), count);
}

std::int64_t Read(File file, void* destination, std::uint32_t count) {
  const std::int64_t got = ReadAt(file, destination, count, position);
  if (got > 0) position += got;
  return got;
}

std::int64_t Write(File, const void*, std::uint32_t) { return Failure(kReadOnly); }

std::int64_t Seek(File file, std::int64_t to) {
  if (file != kOwnFile) return Failure(kBadFile);
  if (to < 0) return Failure(kInvalid);
  return position = to;
}

std::int64_t Tell(File file) { return file == kOwnFile ? position : Failure(kBadFile); }

std::int64_t Size(File file) { return file == kOwnFile ? web::OwnFileSize() : Failure(kBadFile); }

std::int64_t Close(File file) { return file == kOwnFile ? 0 : Failure(kBadFile); }

std::int64_t Rename(std::string_view, std::string_view) { return Failure(kReadOnly); }
std::int64_t Erase(std::string_view) { return Failure(kReadOnly); }
bool SameFile(std::string_view a, std::string_view b) { return web::IsOwnFile(a) && web::IsOwnFile(b); }
bool IsDirectory(std::string_view) { return false; }

FixedString ErrorText(std::int64_t errorNumber) {
  switch (errorNumber) {
    case kNoSuchFile:
      return FixedString("No such file or directory");
    case kReadOnly:
      return FixedString("Read-only file system");
    case kTooManyFiles:
      return FixedString("Too many open files");
    case kInvalid:
      return FixedString("Invalid argument");
    default:
      return FixedString("Bad file descriptor");
  }
}

std::int64_t TooManyFilesError() { return kTooManyFiles; }
std::int64_t InvalidArgumentError() { return kInvalid; }

void* AllocateZeroed(std::size_t bytes) { return std::calloc(bytes, 1); }
void* Reallocate(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
void Release(void* block) { std::free(block); }
void OutOfMemory() { std::abort(); }

std::uintptr_t ImageBase() { return 0; }

}  // namespace machine::host
