// One row record of a BYTE_RUN or DEEP_BRUN body, decoded into a row of bytes: a packet count,
// then packets whose positive count repeats one value and whose negative count copies -count
// values (the opposite sense of the delta chunks).
#pragma once

#include <cstdint>

#include "viewer/records/context.h"

struct RunFormat {
  std::uint16_t valueBytes = 1;  // bytes of one value in the chunk
  std::uint16_t pixelBytes = 1;  // bytes it takes in the row; 4 from 3 adds a byte 0
};

// The run format of BYTE_RUN: single bytes, whatever the screen's pixel size.
inline constexpr RunFormat kByteRunFormat{1, 1};

// Reads one row record and stores its bytes from row[0] on, keeping those below `limit`; returns
// the column after the last value decoded. The row's packet count alone decides how much is read.
std::uint32_t DecodeRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, RunFormat format);
