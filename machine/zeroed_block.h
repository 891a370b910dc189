// A block of zeroed bytes straight from the host: a large one arrives as untouched zero pages, so
// the parts of the machine's memories that a run never uses cost no time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "machine/host_backend.h"

namespace machine {

class ZeroedBlock {
 public:
  // The machine itself cannot run without its memories: no block ends the process.
  explicit ZeroedBlock(std::size_t bytes) : bytes_(static_cast<std::uint8_t*>(host::AllocateZeroed(bytes))) {
    if (bytes_ == nullptr) host::OutOfMemory();
  }
  ~ZeroedBlock() { host::Release(bytes_); }
  ZeroedBlock(ZeroedBlock&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}
  ZeroedBlock& operator=(ZeroedBlock&& other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;

  std::uint8_t* get() const { return bytes_; }

 private:
  std::uint8_t* bytes_;
};

}  // namespace machine
