// A block of zeroed bytes straight from the system allocator: a large one arrives as untouched
// zero pages, so the parts of the machine's memories that a run never uses cost no time.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace machine {

struct FreeZeroedBlock {
  void operator()(std::uint8_t* block) const { std::free(block); }
};
using ZeroedBlock = std::unique_ptr<std::uint8_t[], FreeZeroedBlock>;

inline ZeroedBlock AllocateZeroed(std::size_t bytes) {
  ZeroedBlock block(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
  if (!block) std::abort();  // the machine itself cannot run without its memories
  return block;
}

}  // namespace machine
