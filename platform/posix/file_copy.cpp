// The kernel's copy between two files where it copies whole pages, reads and writes elsewhere.
#include "platform/posix/file_copy.h"

#include <unistd.h>

#include <cerrno>

namespace posix {

namespace {

constexpr std::uint32_t kBufferBytes = 1u << 20;

machine::HostCopyStep Failed(bool writing) { return {-static_cast<std::int64_t>(errno), writing}; }

machine::HostCopyStep ReadThenWrite(int from, std::int64_t fromPosition, int to, std::uint32_t count) {
  static std::uint8_t buffer[kBufferBytes];
  const std::size_t wanted = count < kBufferBytes ? count : kBufferBytes;
  ssize_t got;
  do {
    got = fromPosition >= 0 ? pread(from, buffer, wanted, fromPosition) : read(from, buffer, wanted);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return Failed(false);
  for (ssize_t done = 0; done < got;) {
    const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return Failed(true);
    }
    done += put;
  }
  return {got, false};
}

// True when the bytes at `fromPosition` of `from` land at the same place within a page of `to`.
bool PagesAlign(int to, std::int64_t fromPosition) {
  static const long page = sysconf(_SC_PAGESIZE);
  const off_t toPosition = lseek(to, 0, SEEK_CUR);
  return fromPosition >= 0 && toPosition >= 0 && page > 0 && (toPosition - fromPosition) % page == 0;
}

}  // namespace

machine::HostCopyStep CopyStep(machine::host::File from, std::int64_t fromPosition, machine::host::File to,
                               std::uint32_t count) {
  const int in = static_cast<int>(from);
  const int out = static_cast<int>(to);
  if (PagesAlign(out, fromPosition)) {
    off64_t offset = fromPosition;
    ssize_t copied;
    do {
      copied = copy_file_range(in, &offset, out, nullptr, count, 0);
    } while (copied < 0 && errno == EINTR);
    if (copied >= 0) return {copied, false};
  }
  return ReadThenWrite(in, fromPosition, out, count);
}

}  // namespace posix
