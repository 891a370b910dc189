// Running viewer procedures on the headless machine with a context the test can inspect
// afterwards, and scratch files for the own-file tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/headless/headless.h"
#include "tests/support/scratch_dir.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/records/context.h"

namespace startup_test {

// Runs `body` as the program after the case-map set-up; returns the exit code.
inline int RunWithContext(machine::HeadlessMachine& machine, ViewerContext& ctx,
                          const std::function<void(ViewerContext&)>& body) {
  return machine.Run([&](machine::Machine& m) {
    ctx.caseMap = SetUpCaseMap(m);
    body(ctx);
  });
}

using testsupport::ScratchFile;
using testsupport::ScratchNest;

}  // namespace startup_test
