// The chunk types the viewer knows, by the numbers the FLIC format gives them.
#pragma once

#include <cstdint>

enum ChunkTypeCode : std::uint16_t {
  kChunkColor256 = 4,
  kChunkDeltaFlc = 7,
  kChunkColor64 = 11,
  kChunkDeltaFli = 12,
  kChunkBlack = 13,
  kChunkByteRun = 15,
  kChunkFliCopy = 16,
  kChunkPstamp = 18,
  kChunkDeepBrun = 25,
  kChunkDeepLc = 27,
};
