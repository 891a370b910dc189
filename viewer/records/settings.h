// Playback settings set by the option pass and read by pacing and the frame loop.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"

struct PlaybackSettings {
  bool ShowTimer = false;
  std::int32_t SpeedOverride = -1;  // milliseconds; -1 means none
  std::int32_t LoopLimit = -1;      // completed passes; -1 means none
  FixedString FlicName;             // the bare viewer's FLIC file, named first; empty: the own file
  bool HelpAsked = false;           // /? came: the help, and no playback
};
