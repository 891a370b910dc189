// Running viewer procedures on the headless machine with a context the test can inspect
// afterwards, and scratch files for the own-file tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "machine/host/headless.h"
#include "tools/flicwriter/flic_writer.h"
#include "viewer/context.h"

namespace startup_test {

// Runs `body` as the program after the case-map set-up; returns the exit code.
inline int RunWithContext(machine::HeadlessMachine& machine, ViewerContext& ctx,
                          const std::function<void(ViewerContext&)>& body) {
  return machine.Run([&](machine::Machine& m) {
    ctx.caseMap = SetUpCaseMap(m);
    body(ctx);
  });
}

// A file in the test's temporary directory, removed when the value goes.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const flicwriter::Bytes& bytes)
      : path_((std::filesystem::path(testing::TempDir()) / name).string()) {
    flicwriter::WriteFile(path_, bytes);
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace startup_test
