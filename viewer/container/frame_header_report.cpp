// The frame-header report: which record failed the magic test, and its 16 header bytes.
#include "viewer/container/frame_header_report.h"

#include "common/hex.h"
#include "viewer/shared/error_exit.h"
#include "viewer/shared/text_mode.h"

// Relies on ExitWithError not returning, so the caller never goes on to decode the bad record.
void ReportBadFrameHeader(ViewerContext& ctx) {
  machine::Machine& machine = ctx.machine;
  const FrameHeader& header = ctx.frameHeader;
  RestoreTextMode(machine);

  // The index counts from 0 and the ring frame's index equals frames(), so "10 (of 10)" names the
  // ring frame.
  FixedString line("ERROR: Magic Number for frame ");
  line.AppendDecimal(ctx.loop.FrameIndex).Append(" (of ").AppendDecimal(ctx.flicHeader.frames());
  line.Append(") header is not $f1fa, but $").Append(HexWord(header.magic())).Append(".");
  machine.WriteLine(line);

  line = FixedString("header=");
  // Bytes appear in file order, low byte first, so a magic of $f100 shows here as 00 then f1.
  for (std::uint8_t byte : header.bytes) line.Append(HexByte(byte));
  machine.WriteLine(line);

  line = FixedString("size=");
  machine.WriteLine(line.AppendDecimal(header.size()));
  line = FixedString("magic=");
  machine.WriteLine(line.Append(HexWord(header.magic())));
  line = FixedString("chunks=");
  machine.WriteLine(line.AppendDecimal(header.chunks()));
  ExitWithError(machine);
}
