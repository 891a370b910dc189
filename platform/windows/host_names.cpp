// The shared emulation's host on Windows, the operations on names that only the builder needs
// (rename, erase, file identity, directory test): in a file of their own, so that the viewer,
// which never calls them, does not import their system functions.
#include <windows.h>

#include "machine/host_backend.h"
#include "platform/windows/host_calls.h"
#include "platform/windows/wide_text.h"

namespace machine::host {

using windows::Failure;
using windows::kShareAll;
using windows::LastFailure;

namespace {

// The file's volume and index, which name it whatever path leads to it.
bool Identify(std::string_view name, BY_HANDLE_FILE_INFORMATION& info) {
  const windows::WideName path(name);
  if (!path.Fits()) return false;
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return known;
}

}  // namespace

// Replaces an existing target, as rename(2) does.
std::int64_t Rename(std::string_view from, std::string_view to) {
  const windows::WideName source(from);
  const windows::WideName target(to);
  if (!source.Fits() || !target.Fits()) return Failure(ERROR_FILENAME_EXCED_RANGE);
  return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : LastFailure();
}

std::int64_t Erase(std::string_view name) {
  const windows::WideName path(name);
  if (!path.Fits()) return Failure(ERROR_FILENAME_EXCED_RANGE);
  return DeleteFileW(path.c_str()) ? 0 : LastFailure();
}

bool SameFile(std::string_view a, std::string_view b) {
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  if (!Identify(a, first) || !Identify(b, second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool IsDirectory(std::string_view name) {
  const windows::WideName path(name);
  if (!path.Fits()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace machine::host
