// Playback settings set by the option pass and read by pacing and the frame loop.
#pragma once

#include <cstdint>
#include <string_view>

struct PlaybackSettings {
  bool ShowTimer = false;
  std::int32_t SpeedOverride = -1;  // milliseconds; -1 means none
  std::int32_t LoopLimit = -1;      // completed passes; -1 means none
  // The bare viewer's FLIC file, named first, whole (the machine keeps the parameter's text);
  // empty: the own file.
  std::string_view FlicName;
  // The bare viewer, which has no animation attached, also answers --help and --version.
  bool ToolOptions = false;
  bool HelpAsked = false;  // /? (or --help) came: the help, and no playback
};
