// The Windows programs under Wine for the Windows tests: the session the fixture started (its
// display and prefix), running a program there, and Windows names of the files the tests make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screen/process_support.h"
#include "../screen/x_display.h"

namespace windows_test {

inline const std::string kWindowsBin = ANIPAK_WINDOWS_BIN;
inline const std::string kViewerStub = kWindowsBin + "/anivu.exe";

// The display and prefix of the session, or why there is none.
struct WineSession {
  std::string display;
  std::string prefix;
  std::string unavailable;  // empty when Wine runs
};
const WineSession& Session();

// The environment of a program under Wine: the session's display and prefix, Wine's own
// messages off.
screen_test::EnvChanges WineEnv();

// Runs `arguments` (a Windows program and its parameters) under Wine and waits at most `seconds`.
screen_test::Outcome RunWine(const std::vector<std::string>& arguments, double seconds = 20);
// Starts it without waiting.
std::unique_ptr<screen_test::Child> StartWine(const std::vector<std::string>& arguments);

// The name Wine gives a file of the Linux file system: drive Z: and backslashes.
std::string WindowsName(const std::string& path);

// A test of the Windows programs (built whenever this test is): skipped where Wine cannot start.
class WineTest : public testing::Test {
 protected:
  void SetUp() override;
  // A fresh folder of the test's own, removed afterwards.
  const std::string& Folder();
  void TearDown() override;

 private:
  std::string folder_;
};

}  // namespace windows_test
