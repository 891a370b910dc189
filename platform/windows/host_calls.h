// What the Windows host backend's files share: failures as negated system error numbers, and
// the sharing that lets other programs use a file while it is open here, as on POSIX.
#pragma once

#include <windows.h>

#include <cstdint>

namespace windows {

inline std::int64_t Failure(DWORD error) { return -static_cast<std::int64_t>(error); }
inline std::int64_t LastFailure() { return Failure(GetLastError()); }

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace windows
