#include "machine/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace machine {

namespace {

constexpr char kShortTransferText[] = "Fewer bytes transferred than requested";

bool StatPath(std::string_view name, struct stat& info) {
  const std::string path(name);
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

DosFiles::~DosFiles() { CloseAll(); }

FileHandle DosFiles::Adopt(int descriptor) {
  for (std::size_t i = 0; i < descriptors_.size(); ++i) {
    if (descriptors_[i] < 0) {
      descriptors_[i] = descriptor;
      return static_cast<FileHandle>(i);
    }
  }
  descriptors_.push_back(descriptor);
  return static_cast<FileHandle>(descriptors_.size() - 1);
}

int DosFiles::Descriptor(FileHandle file) const {
  if (file < 0 || static_cast<std::size_t>(file) >= descriptors_.size()) return -1;
  return descriptors_[static_cast<std::size_t>(file)];
}

void DosFiles::Fail(int errorNumber) {
  errorState_ = true;
  lastError_ = errorNumber;
}

FileHandle DosFiles::OpenRead(std::string_view name) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(errno);
    return kNoFile;
  }
  // A directory opens on Linux but is no DOS file.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    Fail(EISDIR);
    return kNoFile;
  }
  return Adopt(fd);
}

FileHandle DosFiles::Create(std::string_view name, bool executable) {
  const std::string path(name);
  // open(2) applies the user's umask to these bits.
  const mode_t mode = executable ? 0777 : 0666;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    Fail(errno);
    return kNoFile;
  }
  return Adopt(fd);
}

void DosFiles::Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered) {
  if (delivered != nullptr) *delivered = 0;
  const int fd = Descriptor(file);
  if (fd < 0) return;
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd, out + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Fail(errno);
      break;
    }
    if (got == 0) {
      if (delivered == nullptr) Fail(0);
      break;
    }
    done += static_cast<std::uint32_t>(got);
  }
  if (delivered != nullptr) *delivered = done;
}

void DosFiles::Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) {
  if (written != nullptr) *written = 0;
  const int fd = Descriptor(file);
  if (fd < 0) return;
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd, in + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Fail(put < 0 ? errno : 0);
      break;
    }
    done += static_cast<std::uint32_t>(put);
  }
  if (written != nullptr) *written = done;
}

void DosFiles::Seek(FileHandle file, std::int32_t position) {
  const int fd = Descriptor(file);
  if (fd < 0) return;
  if (position < 0) {
    Fail(EINVAL);
    return;
  }
  if (::lseek(fd, position, SEEK_SET) < 0) Fail(errno);
}

std::int32_t DosFiles::FileSize(FileHandle file) {
  const int fd = Descriptor(file);
  if (fd < 0) return 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    Fail(errno);
    return 0;
  }
  if (info.st_size > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(info.st_size);
}

std::int32_t DosFiles::FilePos(FileHandle file) {
  const int fd = Descriptor(file);
  if (fd < 0) return 0;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) {
    Fail(errno);
    return 0;
  }
  if (position > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(position);
}

void DosFiles::Close(FileHandle file) {
  const int fd = Descriptor(file);
  if (fd < 0) return;
  descriptors_[static_cast<std::size_t>(file)] = -1;
  if (::close(fd) != 0) Fail(errno);
}

void DosFiles::CloseAll() {
  for (int& fd : descriptors_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

std::uint32_t DosFiles::OpenCount() const {
  std::uint32_t count = 0;
  for (int fd : descriptors_) count += fd >= 0 ? 1 : 0;
  return count;
}

bool DosFiles::Rename(std::string_view from, std::string_view to) {
  const std::string source(from);
  const std::string target(to);
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  Fail(errno);
  return false;
}

bool DosFiles::Erase(std::string_view name) {
  const std::string path(name);
  if (::unlink(path.c_str()) == 0) return true;
  Fail(errno);
  return false;
}

bool DosFiles::SameFile(std::string_view a, std::string_view b) const {
  struct stat first {};
  struct stat second {};
  if (!StatPath(a, first) || !StatPath(b, second)) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool DosFiles::IsDirectory(std::string_view name) const {
  struct stat info {};
  return StatPath(name, info) && S_ISDIR(info.st_mode);
}

FixedString DosFiles::LastErrorText() const {
  if (lastError_ < 0) return {};
  if (lastError_ == 0) return FixedString(kShortTransferText);
  return FixedString(std::strerror(lastError_));
}

}  // namespace machine
