// The chunk decoders and frame paths. Each decoder reads its body from the frame reader right
// after the ChunkHeader and leaves the reader on the first byte it did not use.
#pragma once

#include "viewer/records/context.h"

void DecodeSvgaFrame(ViewerContext& ctx);
void DecodeVgaFrame(ViewerContext& ctx);

void DecodePaletteChunk(ViewerContext& ctx);
void DecodeByteRunSvga(ViewerContext& ctx);
void DecodeByteRunVga(ViewerContext& ctx);
void DecodeDeepRun(ViewerContext& ctx);
void DecodeDeltaFlc(ViewerContext& ctx);
void DecodeDeepLc(ViewerContext& ctx);
void DecodeBlack(ViewerContext& ctx);
// Text mode, the four-line report of the chunk just read, exit code 1.
[[noreturn]] void ReportUnrecognisedChunk(ViewerContext& ctx);
