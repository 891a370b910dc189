// The shared emulation's host on POSIX systems: files by descriptor, memory from the C library,
// and the image base placed by the linker.
#include "machine/host_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/c_path.h"

// Start of the program image, placed by the linker.
extern "C" const char __executable_start[];

namespace machine::host {

namespace {

// Puts errors and results into one signed number: zero or more is a result, below zero an error.
// ENOENT, 2 on Linux, comes back as -2.
std::int64_t Failure(int errorNumber) { return -static_cast<std::int64_t>(errorNumber); }

// The call's result, or the negated errno when it reports a failure with -1.
std::int64_t Checked(std::int64_t result) { return result < 0 ? Failure(errno) : result; }

// Both OpenRead and Create go through here. open(2) accepts a directory for reading, so the type
// is checked on the open descriptor, and a directory is closed again and refused with EISDIR.
OpenedFile OpenPath(std::string_view name, int flags, mode_t mode) {
  const CPath path(name);
  if (!path.Fits()) return {Failure(ENAMETOOLONG), false};
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return {Failure(errno), false};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return {Failure(EISDIR), false};
  }
  // The flag is true for regular files only; a pipe or a device opens but gives false.
  return {fd, S_ISREG(info.st_mode)};
}

// stat follows symbolic links, so `info` describes the target. A name too long for CPath counts
// like one that cannot be found.
bool StatPath(std::string_view name, struct stat& info) {
  const CPath path(name);
  return path.Fits() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

OpenedFile OpenRead(std::string_view name) { return OpenPath(name, O_RDONLY, 0); }

OpenedFile Create(std::string_view name, CreateMode mode, bool executable) {
  // With O_EXCL an existing name fails with EEXIST and stays untouched; with O_TRUNC an existing
  // file is emptied.
  const int how = mode == CreateMode::kExclusive ? O_EXCL : O_TRUNC;
  // open(2) applies the user's umask to these bits.
  const OpenedFile opened = OpenPath(name, O_WRONLY | O_CREAT | how, executable ? 0777 : 0666);
  return {opened.file, false};
}

std::int64_t HeldFileLimit() { return kHeldFileLimit; }

// pread leaves the descriptor's own position alone, so calls here do not disturb Read, Write or
// Tell. A call interrupted by a signal before any byte arrived is repeated; a short count is
// returned as it is.
std::int64_t ReadAt(File file, void* destination, std::uint32_t count, std::int64_t position) {
  for (;;) {
    const ssize_t got = ::pread(static_cast<int>(file), destination, count, position);
    if (got >= 0 || errno != EINTR) return Checked(got);
  }
}

std::int64_t Read(File file, void* destination, std::uint32_t count) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(file), destination, count);
    if (got >= 0 || errno != EINTR) return Checked(got);
  }
}

// May take fewer than `count` bytes; the rest is left to the caller.
std::int64_t Write(File file, const void* source, std::uint32_t count) {
  for (;;) {
    const ssize_t put = ::write(static_cast<int>(file), source, count);
    if (put >= 0 || errno != EINTR) return Checked(put);
  }
}

std::int64_t Seek(File file, std::int64_t position) {
  return Checked(::lseek(static_cast<int>(file), position, SEEK_SET));
}

std::int64_t Tell(File file) { return Checked(::lseek(static_cast<int>(file), 0, SEEK_CUR)); }

std::int64_t Size(File file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return Failure(errno);
  return info.st_size;
}

// Not repeated on EINTR as the reads are: Linux has released the descriptor by then, and its
// number may already belong to another file.
std::int64_t Close(File file) { return Checked(::close(static_cast<int>(file))); }

std::int64_t Rename(std::string_view from, std::string_view to) {
  const CPath source(from);
  const CPath target(to);
  if (!source.Fits() || !target.Fits()) return Failure(ENAMETOOLONG);
  return Checked(std::rename(source.c_str(), target.c_str()));
}

std::int64_t Erase(std::string_view name) {
  const CPath path(name);
  if (!path.Fits()) return Failure(ENAMETOOLONG);
  return Checked(::unlink(path.c_str()));
}

// Device and inode together identify a file, so two hard links, or a link and its target, compare
// equal.
bool SameFile(std::string_view a, std::string_view b) {
  struct stat first {};
  struct stat second {};
  if (!StatPath(a, first) || !StatPath(b, second)) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsDirectory(std::string_view name) {
  struct stat info {};
  return StatPath(name, info) && S_ISDIR(info.st_mode);
}

// Takes the positive errno value, not the negated form the file calls return.
FixedString ErrorText(std::int64_t errorNumber) {
  return FixedString(std::strerror(static_cast<int>(errorNumber)));
}

std::int64_t TooManyFilesError() { return EMFILE; }
std::int64_t InvalidArgumentError() { return EINVAL; }

void* AllocateZeroed(std::size_t bytes) { return std::calloc(bytes, 1); }
// Bytes added by growing are not zeroed, unlike those from AllocateZeroed.
void* Reallocate(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
void Release(void* block) { std::free(block); }
void OutOfMemory() { std::abort(); }

// The symbol's address is the value wanted, not its contents. In a position-independent program it
// can differ from run to run.
std::uintptr_t ImageBase() { return reinterpret_cast<std::uintptr_t>(__executable_start); }

}  // namespace machine::host
