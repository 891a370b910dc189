// The reader over the body of the current frame.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <csetjmp>
#endif
#include <cstdint>

inline constexpr std::int32_t kFrameDataBufferSize = 65535;

// The jump that ends a frame's decoding. The compiler's own (five words: frame, resume address,
// stack) restores no registers through a library and needs no unwind tables, so it works in the
// viewer stubs without a C runtime; WebAssembly has none, and there the C library's setjmp, which
// Emscripten builds on its own unwinding, takes its place.
#if defined(__EMSCRIPTEN__)
using FrameJump = std::jmp_buf;
#else
using FrameJump = void* [5];
#endif

struct FrameReader {
  std::int32_t position = 0;        // index of the next unread byte in FrameDataBuffer
  std::int32_t fill = 0;            // valid bytes in FrameDataBuffer
  std::int32_t frameBytesRead = 0;  // bytes of this frame read from the file, header included
  bool fileEnded = false;           // a load came up short: the FLIC's data ends inside this frame
  // Where decoding of the frame resumes when a fetch runs past the frame's data or the FLIC's
  // end: the frame keeps what was drawn, and no byte that is not in the file is decoded.
  FrameJump endOfData;
};
