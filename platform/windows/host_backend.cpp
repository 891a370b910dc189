// The shared emulation's host on Windows: files by handle through the W calls (names converted
// from UTF-8), memory from the process heap, and the image base the linker names.
#include "machine/host_backend.h"

#include <windows.h>

#include "platform/windows/host_calls.h"
#include "platform/windows/wide_text.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace machine::host {

using windows::Failure;
using windows::kShareAll;
using windows::LastFailure;

namespace {

HANDLE AsHandle(File file) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file)); }
File AsFile(HANDLE handle) { return static_cast<File>(reinterpret_cast<std::intptr_t>(handle)); }

OpenedFile OpenName(std::string_view name, DWORD access, DWORD disposition) {
  const windows::WideName path(name);
  if (!path.Fits()) return {Failure(ERROR_FILENAME_EXCED_RANGE), false};
  // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS: it is no DOS file.
  const HANDLE handle =
      CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {LastFailure(), false};
  return {AsFile(handle), GetFileType(handle) == FILE_TYPE_DISK};
}

std::int64_t Moved(File file, std::int64_t distance, DWORD method) {
  LARGE_INTEGER to;
  to.QuadPart = distance;
  LARGE_INTEGER reached;
  if (!SetFilePointerEx(AsHandle(file), to, &reached, method)) return LastFailure();
  return reached.QuadPart;
}

}  // namespace

OpenedFile OpenRead(std::string_view name) { return OpenName(name, GENERIC_READ, OPEN_EXISTING); }

// Windows has no execute permission bits: a program is a file whose name ends in .EXE.
OpenedFile Create(std::string_view name, CreateMode mode, bool) {
  const OpenedFile opened =
      OpenName(name, GENERIC_WRITE, mode == CreateMode::kExclusive ? CREATE_NEW : CREATE_ALWAYS);
  return {opened.file, false};
}

std::int64_t HeldFileLimit() { return kHeldFileLimit; }

std::int64_t ReadAt(File file, void* destination, std::uint32_t count, std::int64_t position) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(position);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  DWORD got = 0;
  if (!ReadFile(AsHandle(file), destination, count, &got, &at)) {
    const DWORD error = GetLastError();
    return error == ERROR_HANDLE_EOF ? 0 : Failure(error);
  }
  return got;
}

std::int64_t Read(File file, void* destination, std::uint32_t count) {
  DWORD got = 0;
  if (!ReadFile(AsHandle(file), destination, count, &got, nullptr)) {
    const DWORD error = GetLastError();
    // The writing end of a pipe has closed: the end of its data.
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : Failure(error);
  }
  return got;
}

std::int64_t Write(File file, const void* source, std::uint32_t count) {
  DWORD put = 0;
  if (!WriteFile(AsHandle(file), source, count, &put, nullptr)) return LastFailure();
  return put;
}

std::int64_t Seek(File file, std::int64_t position) { return Moved(file, position, FILE_BEGIN); }
std::int64_t Tell(File file) { return Moved(file, 0, FILE_CURRENT); }

std::int64_t Size(File file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(AsHandle(file), &size)) return LastFailure();
  return size.QuadPart;
}

std::int64_t Close(File file) { return CloseHandle(AsHandle(file)) ? 0 : LastFailure(); }

// The system's text on one line (FORMAT_MESSAGE_MAX_WIDTH_MASK drops its line ends), without
// the final full stop, as the messages quote it.
FixedString ErrorText(std::int64_t errorNumber) {
  wchar_t text[256];
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
      static_cast<DWORD>(errorNumber), 0, text, 256, nullptr);
  while (length > 0 && (text[length - 1] == L'.' || text[length - 1] == L' ')) --length;
  if (length == 0) return FixedString("Windows error ").AppendDecimal(static_cast<std::int32_t>(errorNumber));
  return windows::FromWide(text, static_cast<int>(length));
}

std::int64_t TooManyFilesError() { return ERROR_TOO_MANY_OPEN_FILES; }
std::int64_t InvalidArgumentError() { return ERROR_INVALID_PARAMETER; }

void* AllocateZeroed(std::size_t bytes) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes); }

void* Reallocate(void* block, std::size_t bytes) {
  if (block == nullptr) return HeapAlloc(GetProcessHeap(), 0, bytes);
  return HeapReAlloc(GetProcessHeap(), 0, block, bytes);
}

void Release(void* block) {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

// The exit code of a program that ran out of heap.
void OutOfMemory() { ExitProcess(203); }

std::uintptr_t ImageBase() { return reinterpret_cast<std::uintptr_t>(&__ImageBase); }

}  // namespace machine::host
