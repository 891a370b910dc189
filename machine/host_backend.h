// The host under the shared emulation: files, memory and the program image's base address. Each
// emulating platform defines these functions once (the POSIX ones serve Linux and the headless
// face); the emulation reaches its host through nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"

namespace machine::host {

// An open host file: a non-negative number. Calls that can fail return a negative value, the
// host's error number negated (never -1 for "unknown": every failure has its number).
using File = std::int64_t;

struct OpenedFile {
  File file = -1;
  // A regular file: it may be read at any position without moving a file offset.
  bool positional = false;
};

enum class CreateMode : std::uint8_t {
  kTruncate,   // creates the file or empties an existing one
  kExclusive,  // creates the file; fails when the name exists
};

// Directories do not open: a directory is no DOS file.
OpenedFile OpenRead(std::string_view name);
// `executable` gives the mode bits of a program, under the host's rules for new files.
OpenedFile Create(std::string_view name, CreateMode mode, bool executable);
// The largest regular file the emulation reads whole into its memory at its first read, to serve
// every later read from there; 0 for none.
std::int64_t HeldFileLimit();
// The limit of the hosts whose file reads are system calls: 64 MiB, which every animation but a
// long one of whole frames fits, and which the system's cache gives in some 40 ms.
constexpr std::int64_t kHeldFileLimit = std::int64_t{64} << 20;
// Bytes read (0 at the end) or a negated error; interrupted calls are resumed.
std::int64_t ReadAt(File file, void* destination, std::uint32_t count, std::int64_t position);
std::int64_t Read(File file, void* destination, std::uint32_t count);
std::int64_t Write(File file, const void* source, std::uint32_t count);
// The position reached, or a negated error.
std::int64_t Seek(File file, std::int64_t position);
std::int64_t Tell(File file);
std::int64_t Size(File file);
// 0 or a negated error.
std::int64_t Close(File file);
std::int64_t Rename(std::string_view from, std::string_view to);
std::int64_t Erase(std::string_view name);
// True when both names lead to one existing file.
bool SameFile(std::string_view a, std::string_view b);
bool IsDirectory(std::string_view name);
// The host's short description of an error number ("No such file or directory").
FixedString ErrorText(std::int64_t errorNumber);
// Error numbers the emulation reports itself.
std::int64_t TooManyFilesError();
std::int64_t InvalidArgumentError();

// Zeroed memory; null when the host has none to give.
void* AllocateZeroed(std::size_t bytes);
void* Reallocate(void* block, std::size_t bytes);
void Release(void* block);
// Ends the process at once: the emulation cannot run without its own memory.
[[noreturn]] void OutOfMemory();

// Address the program image was loaded at; run-time error locations are offsets from it.
std::uintptr_t ImageBase();

}  // namespace machine::host
