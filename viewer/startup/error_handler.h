// The run-time error handler: turns a run-time error during playback into one line in text mode.
#pragma once

#include <cstdint>

#include "viewer/records/context.h"

const char* ErrorClassWord(std::uint8_t code);
const char* ErrorMessage(std::uint8_t code);
void InstallRunErrorHandler(ViewerContext& ctx);
