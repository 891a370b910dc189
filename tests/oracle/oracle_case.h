// One row of an oracle table: a named scene and the screen the viewer is to play it on.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/oracle/oracle_check.h"
#include "tests/oracle/scenes.h"

namespace oracle {

struct OracleCase {
  const char* name;
  Screen screen;
  SceneRecipe scene;
};

inline void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.name; }

inline OracleRun RunOfCase(const OracleCase& c) {
  OracleRun run = RunOf(BuildScene(c.scene));
  run.screen = c.screen;
  return run;
}

inline std::string CaseName(const testing::TestParamInfo<OracleCase>& info) { return info.param.name; }

// Skips the test when there is no oracle to ask.
#define ORACLE_REQUIRE_FFMPEG() \
  if (!::oracle::FfmpegAvailable()) GTEST_SKIP() << "ffmpeg is not on PATH (scripts/setup installs it)"

}  // namespace oracle
