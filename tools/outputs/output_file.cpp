// The temporary file's name is kept where a signal handler can reach it, so an interrupted run
// removes it too.
#include "tools/outputs/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "tools/outputs/error.h"

namespace outputs {
namespace {

// One buffer serves the whole process, so only one output with a temporary file can be pending at
// a time. An empty string means there is nothing to remove.
char pendingTemporary[4096];  // the temporary file's name while it exists, for the signal handler

// Raising the signal again under its default action lets the process still end as stopped by that
// signal, once the file is gone.
void RemoveAndStop(int signal) {
  if (pendingTemporary[0] != '\0') unlink(pendingTemporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void WatchSignals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, RemoveAndStop);
}

// Loops because one call may take fewer bytes than asked. On false, errno holds the reason for
// Fail; `at` counts only when `positioned`.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count, off_t at, bool positioned) {
  while (count > 0) {
    const ssize_t done = positioned ? pwrite(fd, bytes, count, at) : write(fd, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the message.
      if (done == 0) errno = ENOSPC;
      return false;
    }
    bytes += done;
    count -= static_cast<std::size_t>(done);
    at += done;
  }
  return true;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  struct stat s;
  if (stat(path.c_str(), &s) == 0 && !S_ISREG(s.st_mode)) {
    if (S_ISDIR(s.st_mode)) throw Error(path + ": is a directory");
    fd_ = open(path.c_str(), O_WRONLY);
    if (fd_ < 0) Fail();
    return;
  }
  // The temporary lies in the output's own directory because rename cannot cross file systems.
  temporary_ = path + ".XXXXXX";
  if (temporary_.size() >= sizeof pendingTemporary) throw Error(path + ": the name is too long");
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) {
    temporary_.clear();
    Fail();
  }
  std::memcpy(pendingTemporary, temporary_.c_str(), temporary_.size() + 1);
  WatchSignals();
  // The mask can only be read by setting it. mkstemp gives the owner alone access, so the usual
  // mode is restored: mask 022 yields 0644.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty() && !committed_) unlink(temporary_.c_str());
  pendingTemporary[0] = '\0';
}

void OutputFile::Fail() const { throw Error(path_ + ": " + std::strerror(errno)); }

void OutputFile::Append(const std::vector<std::uint8_t>& bytes) {
  if (temporary_.empty()) {
    held_.insert(held_.end(), bytes.begin(), bytes.end());
  } else if (!WriteAll(fd_, bytes.data(), bytes.size(), 0, false)) {
    Fail();
  }
  size_ += bytes.size();
}

void OutputFile::Commit(const std::vector<std::uint8_t>& start) {
  if (temporary_.empty()) {
    // `start` must not be longer than what was appended, since it overwrites held bytes in place.
    std::copy(start.begin(), start.end(), held_.begin());
    if (!WriteAll(fd_, held_.data(), held_.size(), 0, false)) Fail();
    return;
  }
  if (!WriteAll(fd_, start.data(), start.size(), 0, true)) Fail();
  CommitWritten();
}

void OutputFile::CommitWritten() {
  if (temporary_.empty()) return;
  const int fd = fd_;
  // Cleared first, so the destructor does not close the descriptor again if close fails. Close may
  // report a delayed write error, hence rename comes after it.
  fd_ = -1;
  if (close(fd) != 0) Fail();
  if (rename(temporary_.c_str(), path_.c_str()) != 0) Fail();
  committed_ = true;
}

}  // namespace outputs
