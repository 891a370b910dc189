// The reader over the body of the current frame.
#pragma once

#include <csetjmp>
#include <cstdint>

inline constexpr std::int32_t kFrameDataBufferSize = 65535;

struct FrameReader {
  std::int32_t position = 0;        // index of the next unread byte in FrameDataBuffer
  std::int32_t fill = 0;            // valid bytes in FrameDataBuffer
  std::int32_t frameBytesRead = 0;  // bytes of this frame read from the file, header included
  // Where decoding of the frame resumes when a fetch runs past the frame's data or the FLIC's
  // end: the frame keeps what was drawn, and no byte that is not in the file is decoded.
  std::jmp_buf endOfData;
};
