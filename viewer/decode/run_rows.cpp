// Decoding of BYTE_RUN and DEEP_BRUN row records into a row of bytes. Packets that lie wholly in
// the loaded bytes are read straight out of FrameDataBuffer; the packet that reaches the end of
// a load goes through the reader, which refills.
#include "viewer/decode/run_rows.h"

#include "common/assert.h"
#include "viewer/decode/run_row_formats.h"

std::uint32_t DecodeRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit, RunFormat format) {
#if defined(__x86_64__)
  if (ctx.maskedStores && format.pixelBytes == format.valueBytes && format.pixelBytes > 1) {
    return WideRunRow(ctx, row, limit, format.pixelBytes);
  }
#endif
  switch (format.pixelBytes) {
    case 2:
      return DecodeRunRowAs<FixedRunFormat<2, 2>>(ctx, row, limit);
    case 3:
      return DecodeRunRowAs<FixedRunFormat<3, 3>>(ctx, row, limit);
    case 4:
      ANIPAK_ASSERT(format.valueBytes == 3);
      return DecodeWidenedRunRow(ctx, row, limit);
    default:
      ANIPAK_ASSERT(format.valueBytes == 1 && format.pixelBytes == 1);
      return DecodeRunRowAs<FixedRunFormat<1, 1>>(ctx, row, limit);
  }
}
