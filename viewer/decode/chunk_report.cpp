// The report of a chunk type the frame path does not handle, and the end of the program.
#include "common/fixed_string.h"
#include "viewer/decode/chunk_decoders.h"
#include "viewer/shared/error_exit.h"
#include "viewer/shared/text_mode.h"

void ReportUnrecognisedChunk(ViewerContext& ctx) {
  machine::Machine& m = ctx.machine;
  const std::uint16_t type = ctx.chunkHeader.type();
  RestoreTextMode(m);
  FixedString line("ERROR: Unrecognized chunk type, ");
  line.AppendDecimal(type).Append(" in frame ").AppendDecimal(ctx.loop.FrameIndex);
  line.Append(", chunk ").AppendDecimal(ctx.chunkIndex).Append(" of ").AppendDecimal(ctx.flicHeader.frames());
  line.Append('.');
  m.WriteLine(line);
  m.WriteLine("2");
  m.WriteLine(FixedString("chunk type=").AppendDecimal(type));
  m.WriteLine(FixedString("chunk size=").AppendDecimal(ctx.chunkHeader.size()));
  ExitWithError(m);
}
