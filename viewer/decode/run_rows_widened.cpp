// BYTE_RUN and DEEP_BRUN rows of 3-byte values stored as 4 bytes, for 32-bit modes.
#include "viewer/decode/run_row_formats.h"

std::uint32_t DecodeWidenedRunRow(ViewerContext& ctx, std::uint8_t* row, std::uint32_t limit) {
  return DecodeRunRowAs<FixedRunFormat<3, 4>>(ctx, row, limit);
}
