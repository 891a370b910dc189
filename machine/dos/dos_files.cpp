/*
 * Maps small handles to open host files and moves bytes between them and the caller, reporting
 * failures through a shared error state. Opening or creating passes the host file to Adopt, which
 * picks a slot; later operations look it up with Find and do nothing when there is none.
 * Positional files read through ReadCached, from the held copy or the one cache the handles share,
 * while others read at the host's own offset. Both memories are tagged with a handle number, so
 * closing must drop them before that number is used again.
 */
#include "machine/dos/dos_files.h"

#include <cstring>

namespace machine {

namespace {

constexpr char kShortTransferText[] = "Fewer bytes transferred than requested";

}  // namespace

DosFiles::~DosFiles() { CloseAll(); }

// Takes over the host file: it gets the lowest free slot at position 0, or is closed here when the
// table is full, so a caller that gets kNoFile has nothing left to close.
FileHandle DosFiles::Adopt(host::OpenedFile opened, bool cached) {
  for (std::size_t i = 0; i < kMaxFiles; ++i) {
    if (files_[i].file < 0) {
      files_[i] = {opened.file, 0, cached};
      // Cached bytes are matched by handle number alone, so a reused number must not find the
      // bytes of the file that had it before.
      if (cacheOwner_ == static_cast<FileHandle>(i)) cacheOwner_ = kNoFile;
      return static_cast<FileHandle>(i);
    }
  }
  host::Close(opened.file);
  Fail(host::TooManyFilesError());
  return kNoFile;
}

DosFiles::OpenFile* DosFiles::Find(FileHandle file) {
  if (file < 0 || static_cast<std::size_t>(file) >= kMaxFiles || files_[file].file < 0) return nullptr;
  return &files_[file];
}

void DosFiles::Fail(std::int64_t errorNumber) {
  errorState_ = true;
  lastError_ = errorNumber;
}

// Error numbers are stored without their sign: a result of -2 becomes Fail(2). A result of 0 or
// more leaves an earlier error state as it is.
bool DosFiles::Succeeded(std::int64_t result) {
  if (result >= 0) return true;
  Fail(-result);
  return false;
}

FileHandle DosFiles::OpenRead(std::string_view name) {
  const host::OpenedFile opened = host::OpenRead(name);
  if (!Succeeded(opened.file)) return kNoFile;
  return Adopt(opened, opened.positional);
}

FileHandle DosFiles::Create(std::string_view name, host::CreateMode mode, bool executable) {
  const host::OpenedFile opened = host::Create(name, mode, executable);
  if (!Succeeded(opened.file)) return kNoFile;
  return Adopt(opened, false);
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
      const std::int64_t got = host::Read(open->file, out + done, count - done);
      if (!Succeeded(got)) {
        failed = true;
        // After an error it is not known how far the host's offset moved, so FilePos has to ask
        // the host again.
        open->position = kUnknown;
        break;
      }
      if (got == 0) break;
      done += static_cast<std::uint32_t>(got);
    }
    if (open->position != kUnknown) open->position += done;
  }
  // An exact read that ends early without a host error has come to the file's end.
  if (done < count && delivered == nullptr && !failed) Fail(kShortTransfer);
  if (delivered != nullptr) *delivered = done;
}

// Bytes of a held file are copied from memory. Otherwise bytes at the position come from the
// cache when it holds them; a request of a cache's size or more is read straight into the
// destination, a smaller one refills the cache first.
bool DosFiles::ReadCached(FileHandle file, OpenFile& open, std::uint8_t* out, std::uint32_t count,
                          std::uint32_t& done) {
  // Set before the attempt, so a file that could not be held is not tried again at later reads.
  if (!open.settled) {
    open.settled = true;
    Hold(file, open);
  }
  if (heldOwner_ == file) {
    // Seek accepts a position past the end, which leaves 0 bytes here. With 100 bytes held,
    // position 90 and count 20, left is 10 and 10 bytes are copied.
    const std::int64_t left = open.position < heldSize_ ? heldSize_ - open.position : 0;
    done = count < left ? count : static_cast<std::uint32_t>(left);
    if (done > 0) std::memcpy(out, held_ + open.position, done);
    open.position += done;
    return true;
  }
  while (done < count) {
    const std::uint32_t wanted = count - done;
    if (cacheOwner_ == file && open.position >= cacheStart_ && open.position < cacheStart_ + cacheFill_) {
      // With a full cache starting at 0, position 65530 and 10 bytes wanted, this round takes 6;
      // the next finds position 65536 outside the cache and refills it for the other 4.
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
    // Disowned before the refill, because the read overwrites the buffer: if it fails or meets the
    // end, the old range must not be matched with the new contents.
    cacheOwner_ = kNoFile;
    const std::int64_t got = ReadAt(open, cache_, kCacheBytes);
    if (got <= 0) return got == 0;
    cacheOwner_ = file;
    cacheStart_ = open.position;
    cacheFill_ = static_cast<std::uint32_t>(got);
  }
  return true;
}

void DosFiles::Hold(FileHandle file, const OpenFile& open) {
  if (heldOwner_ != kNoFile || heldLimit_ <= 0) return;
  // A size of 0 may be that of a file the system makes up as it is read.
  const std::int64_t size = host::Size(open.file);
  if (size <= 0 || size > heldLimit_) return;
  auto* bytes = static_cast<std::uint8_t*>(host::AllocateZeroed(static_cast<std::size_t>(size)));
  if (bytes == nullptr) return;
  std::int64_t got = 0;
  while (got < size) {
    const std::int64_t step =
        host::ReadAt(open.file, bytes + got, static_cast<std::uint32_t>(size - got), got);
    if (step <= 0) break;
    got += step;
  }
  // A file that did not deliver its size (it shrank, or its size is no count of bytes) is read
  // through the cache, which reports what a read meets.
  if (got != size) {
    host::Release(bytes);
    return;
  }
  heldOwner_ = file;
  held_ = bytes;
  heldSize_ = static_cast<std::uint32_t>(size);
}

void DosFiles::Forget(FileHandle file) {
  if (cacheOwner_ == file) cacheOwner_ = kNoFile;
  if (heldOwner_ != file) return;
  host::Release(held_);
  heldOwner_ = kNoFile;
  held_ = nullptr;
}

std::int64_t DosFiles::ReadAt(const OpenFile& open, std::uint8_t* out, std::uint32_t count) {
  const std::int64_t got = host::ReadAt(open.file, out, count, open.position);
  return Succeeded(got) ? got : -1;
}

void DosFiles::Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) {
  if (written != nullptr) *written = 0;
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  const auto* in = static_cast<const std::uint8_t*>(source);
  std::uint32_t done = 0;
  while (done < count) {
    const std::int64_t put = host::Write(open->file, in + done, count - done);
    // A write that takes 0 bytes ends the loop as a short transfer, since trying again might never
    // get further.
    if (put <= 0) {
      Fail(put == 0 ? kShortTransfer : -put);
      open->position = kUnknown;
      break;
    }
    done += static_cast<std::uint32_t>(put);
  }
  if (open->position != kUnknown) open->position += done;
  if (written != nullptr) *written = done;
}

CopyOutcome DosFiles::CopyRest(FileHandle from, FileHandle to, HostCopy copy) {
  OpenFile* in = Find(from);
  OpenFile* out = Find(to);
  if (in == nullptr || out == nullptr) return CopyOutcome::kCopied;
  constexpr std::uint32_t kStep = 1u << 30;
  for (;;) {
    // The host offset of a cached file does not follow its position, so the place is passed along;
    // -1 lets the host read on from its own offset. A file over 1 GiB takes several steps, until
    // one copies 0 bytes.
    const HostCopyStep step = copy(in->file, in->cached ? in->position : -1, out->file, kStep);
    if (step.result < 0) {
      Fail(-step.result);
      // A failed step may have moved the host's own offsets by some bytes.
      if (!in->cached) in->position = kUnknown;
      out->position = kUnknown;
      return step.writing ? CopyOutcome::kWriteFailed : CopyOutcome::kReadFailed;
    }
    if (step.result == 0) return CopyOutcome::kCopied;
    if (in->position != kUnknown) in->position += step.result;
    if (out->position != kUnknown) out->position += step.result;
  }
}

void DosFiles::Seek(FileHandle file, std::int32_t position) {
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  if (position < 0) {
    Fail(host::InvalidArgumentError());
    return;
  }
  if (open->cached) {
    // The position is not checked against the size: one past the end is stored, and a later read
    // there delivers 0 bytes.
    open->position = position;
    return;
  }
  const std::int64_t reached = host::Seek(open->file, position);
  open->position = Succeeded(reached) ? reached : kUnknown;
}

std::int32_t DosFiles::FileSize(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr) return 0;
  const std::int64_t size = host::Size(open->file);
  if (!Succeeded(size)) return 0;
  if (size > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(size);
}

std::int32_t DosFiles::FilePos(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr) return 0;
  // The position is unknown after a failed transfer or seek. The host's answer is kept, so the
  // next call can do without it.
  if (open->position == kUnknown) {
    const std::int64_t position = host::Tell(open->file);
    if (!Succeeded(position)) return 0;
    open->position = position;
  }
  if (open->position > INT32_MAX) return INT32_MAX;
  return static_cast<std::int32_t>(open->position);
}

void DosFiles::Close(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr) return;
  // Saved first, because the slot is cleared before the host closes the file: the handle is free
  // again even when that close fails.
  const host::File closing = open->file;
  *open = {};
  Forget(file);
  Succeeded(host::Close(closing));
}

// The results of the host's closes are dropped, so unlike Close this leaves the error state
// untouched.
void DosFiles::CloseAll() {
  for (std::size_t i = 0; i < kMaxFiles; ++i) {
    if (files_[i].file >= 0) host::Close(files_[i].file);
    files_[i] = {};
    Forget(static_cast<FileHandle>(i));
  }
}

std::uint32_t DosFiles::OpenCount() const {
  std::uint32_t count = 0;
  for (const OpenFile& open : files_) count += open.file >= 0 ? 1 : 0;
  return count;
}

bool DosFiles::Rename(std::string_view from, std::string_view to) {
  return Succeeded(host::Rename(from, to));
}

bool DosFiles::Erase(std::string_view name) { return Succeeded(host::Erase(name)); }

bool DosFiles::SameFile(std::string_view a, std::string_view b) const { return host::SameFile(a, b); }

bool DosFiles::IsDirectory(std::string_view name) const { return host::IsDirectory(name); }

// ClearError resets the state but not lastError_, so the text of the latest failure can still be
// read afterwards.
FixedString DosFiles::LastErrorText() const {
  if (lastError_ == kNothingFailed) return {};
  if (lastError_ == kShortTransfer) return FixedString(kShortTransferText);
  return host::ErrorText(lastError_);
}

}  // namespace machine
