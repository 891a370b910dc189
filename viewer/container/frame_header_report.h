// The report on a frame record whose header does not carry the frame magic number.
#pragma once

#include "viewer/records/context.h"

// Text mode, five lines on the frame header just read, exit code 1.
[[noreturn]] void ReportBadFrameHeader(ViewerContext& ctx);
