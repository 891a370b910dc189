#include "machine/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/c_path.h"

namespace machine {

namespace {

constexpr char kShortTransferText[] = "Fewer bytes transferred than requested";

bool StatPath(std::string_view name, struct stat& info) {
  const CPath path(name);
  return path.Fits() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

DosFiles::~DosFiles() { CloseAll(); }

FileHandle DosFiles::Adopt(int descriptor, bool cached) {
  for (std::size_t i = 0; i < kMaxFiles; ++i) {
    if (files_[i].descriptor < 0) {
      files_[i] = {descriptor, 0, cached};
      if (cacheOwner_ == static_cast<FileHandle>(i)) cacheOwner_ = kNoFile;
      return static_cast<FileHandle>(i);
    }
  }
  ::close(descriptor);
  Fail(EMFILE);
  return kNoFile;
}

DosFiles::OpenFile* DosFiles::Find(FileHandle file) {
  if (file < 0 || static_cast<std::size_t>(file) >= kMaxFiles || files_[file].descriptor < 0) return nullptr;
  return &files_[file];
}

void DosFiles::Fail(int errorNumber) {
  errorState_ = true;
  lastError_ = errorNumber;
}

FileHandle DosFiles::OpenRead(std::string_view name) {
  const CPath path(name);
  const int fd = path.Fits() ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) {
    if (!path.Fits()) errno = ENAMETOOLONG;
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
  return Adopt(fd, S_ISREG(info.st_mode));
}

FileHandle DosFiles::Create(std::string_view name, bool executable) {
  const CPath path(name);
  // open(2) applies the user's umask to these bits.
  const mode_t mode = executable ? 0777 : 0666;
  const int fd = path.Fits() ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode) : -1;
  if (fd < 0) {
    if (!path.Fits()) errno = ENAMETOOLONG;
    Fail(errno);
    return kNoFile;
  }
  return Adopt(fd, false);
}

void DosFiles::Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered) {
  if (delivered != nullptr) *delivered = 0;
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t done = 0;
  bool failed = false;
  if (open->cached) {
    failed = !ReadCached(file, *open, out, count, done);
  } else {
    while (done < count) {
      const ssize_t got = ::read(open->descriptor, out + done, count - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        Fail(errno);
        failed = true;
        open->position = kUnknown;
        break;
      }
      if (got == 0) break;
      done += static_cast<std::uint32_t>(got);
    }
    if (open->position != kUnknown) open->position += done;
  }
  // An exact read that ends early without a system error has come to the file's end.
  if (done < count && delivered == nullptr && !failed) Fail(0);
  if (delivered != nullptr) *delivered = done;
}

// Bytes at the position come from the cache when it holds them; a request of a cache's size or
// more is read straight into the destination, a smaller one refills the cache first.
bool DosFiles::ReadCached(FileHandle file, OpenFile& open, std::uint8_t* out, std::uint32_t count,
                          std::uint32_t& done) {
  while (done < count) {
    const std::uint32_t wanted = count - done;
    if (cacheOwner_ == file && open.position >= cacheStart_ && open.position < cacheStart_ + cacheFill_) {
      const auto at = static_cast<std::uint32_t>(open.position - cacheStart_);
      const std::uint32_t taken = wanted < cacheFill_ - at ? wanted : cacheFill_ - at;
      std::memcpy(out + done, cache_ + at, taken);
      done += taken;
      open.position += taken;
      continue;
    }
    if (wanted >= kCacheBytes) {
      const std::int64_t got = ReadAt(open, out + done, wanted);
      if (got <= 0) return got == 0;
      done += static_cast<std::uint32_t>(got);
      open.position += got;
      continue;
    }
    cacheOwner_ = kNoFile;
    const std::int64_t got = ReadAt(open, cache_, kCacheBytes);
    if (got <= 0) return got == 0;
    cacheOwner_ = file;
    cacheStart_ = open.position;
    cacheFill_ = static_cast<std::uint32_t>(got);
  }
  return true;
}

std::int64_t DosFiles::ReadAt(const OpenFile& open, std::uint8_t* out, std::uint32_t count) {
  for (;;) {
    const ssize_t got = ::pread(open.descriptor, out, count, open.position);
    if (got >= 0) return got;
    if (errno != EINTR) {
      Fail(errno);
      return -1;
    }
  }
}

void DosFiles::Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) {
  if (written != nullptr) *written = 0;
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(open->descriptor, in + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Fail(put < 0 ? errno : 0);
      open->position = kUnknown;
      break;
    }
    done += static_cast<std::uint32_t>(put);
  }
  if (open->position != kUnknown) open->position += done;
  if (written != nullptr) *written = done;
}

void DosFiles::Seek(FileHandle file, std::int32_t position) {
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  if (position < 0) {
    Fail(EINVAL);
    return;
  }
  if (open->cached) {
    open->position = position;
    return;
  }
  const off_t reached = ::lseek(open->descriptor, position, SEEK_SET);
  open->position = reached < 0 ? kUnknown : reached;
  if (reached < 0) Fail(errno);
}

std::int32_t DosFiles::FileSize(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr) return 0;
  struct stat info {};
  if (::fstat(open->descriptor, &info) != 0) {
    Fail(errno);
    return 0;
  }
  if (info.st_size > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(info.st_size);
}

std::int32_t DosFiles::FilePos(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr) return 0;
  if (open->position == kUnknown) {
    const off_t position = ::lseek(open->descriptor, 0, SEEK_CUR);
    if (position < 0) {
      Fail(errno);
      return 0;
    }
    open->position = position;
  }
  if (open->position > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(open->position);
}

void DosFiles::Close(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  const int fd = open->descriptor;
  *open = {};
  if (cacheOwner_ == file) cacheOwner_ = kNoFile;
  if (::close(fd) != 0) Fail(errno);
}

void DosFiles::CloseAll() {
  for (OpenFile& open : files_) {
    if (open.descriptor >= 0) ::close(open.descriptor);
    open = {};
  }
  cacheOwner_ = kNoFile;
}

std::uint32_t DosFiles::OpenCount() const {
  std::uint32_t count = 0;
  for (const OpenFile& open : files_) count += open.descriptor >= 0 ? 1 : 0;
  return count;
}

bool DosFiles::Rename(std::string_view from, std::string_view to) {
  const CPath source(from);
  const CPath target(to);
  if (!source.Fits() || !target.Fits())
    errno = ENAMETOOLONG;
  else if (std::rename(source.c_str(), target.c_str()) == 0)
    return true;
  Fail(errno);
  return false;
}

bool DosFiles::Erase(std::string_view name) {
  const CPath path(name);
  if (!path.Fits())
    errno = ENAMETOOLONG;
  else if (::unlink(path.c_str()) == 0)
    return true;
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
