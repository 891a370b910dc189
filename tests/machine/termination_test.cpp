/*
 * Checks how a program run by Machine::Run comes to its end and what is left to inspect
 * afterwards. Halt and RunError leave the program with an exit code; a run-time error also records
 * a location, which leads to a console report if it is still set at the end. An installed exit
 * handler runs between the two and can suppress that report by halting itself. RecordingHandler
 * copies the machine's state into a HandlerLog at that moment, and the tests compare the log after
 * Run has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex.h"
#include "platform/headless/headless.h"

namespace machine {
namespace {

// What the exit handler saw, filled in while the program ends and read after Run. The machine
// pointer must be set before the handler can run, as the handler dereferences it.
struct HandlerLog {
  Machine* machine = nullptr;
  int calls = 0;
  // Starts as true so that a false afterwards proves the handler ran and found the error cleared.
  bool fileErrorSeen = true;
  bool sawLocation = false;
  std::uint8_t codeSeen = 0;
  bool halts = false;
};

// The context is the pointer given to InstallExitHandler, so the HandlerLog must outlive the run.
void RecordingHandler(void* context) {
  auto& log = *static_cast<HandlerLog*>(context);
  ++log.calls;
  log.fileErrorSeen = log.machine->FileErrorState();
  log.sawLocation = log.machine->HasErrorLocation();
  log.codeSeen = log.machine->ExitCode();
  // Halting comes last, after the state has been recorded, because Halt does not return here.
  if (log.halts) log.machine->Halt(0);
}

TEST(Termination, HaltEndsWithItsCodeAndNoReport) {
  HeadlessMachine m;
  EXPECT_EQ(m.Run([](Machine& machine) { machine.Halt(42); }), 42);
  EXPECT_EQ(m.ExitCode(), 42);
  EXPECT_FALSE(m.HasErrorLocation());
  EXPECT_TRUE(m.ConsoleLines().empty());
}

TEST(Termination, ProgramReturningWithoutEndingIsReportedAsMinusOne) {
  HeadlessMachine m;
  // A code outside 0 to 255 keeps this case apart from the codes a program can end with.
  EXPECT_EQ(m.Run([](Machine&) {}), -1);
}

TEST(Termination, RunErrorWithoutHandlerWritesTheDefaultReport) {
  HeadlessMachine m;
  EXPECT_EQ(m.Run([](Machine& machine) { machine.RunError(203); }), 203);
  ASSERT_TRUE(m.HasErrorLocation());
  const ErrorLocation at = m.GetErrorLocation();
  // The location depends on the call site, so the expected text is built from the recorded values
  // instead of fixed digits.
  const std::string expected = "Runtime error 203 at " + std::string(HexWord(at.segment).View()) + ":" +
                               std::string(HexWord(at.offset).View()) + ".";
  ASSERT_EQ(m.ConsoleLines().size(), 1u);
  EXPECT_EQ(m.ConsoleLines()[0], expected);
}

TEST(Termination, ReportGivesTheCodeAsThreeDigits) {
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {1, "Runtime error 001 at 0012:3456."},
      {42, "Runtime error 042 at 0012:3456."},
      {200, "Runtime error 200 at 0012:3456."},
      {255, "Runtime error 255 at 0012:3456."},
  };
  for (const auto& [code, line] : cases) {
    HeadlessMachine m;
    // The init-capture copies the structured binding, which C++17 does not let a lambda capture by
    // its plain name. RunErrorAt takes the location from the caller, so the whole report line can
    // be compared literally.
    EXPECT_EQ(m.Run([code = code, &m](Machine&) { m.RunErrorAt(code, {0x0012, 0x3456}); }), code);
    ASSERT_EQ(m.ConsoleLines().size(), 1u);
    EXPECT_EQ(m.ConsoleLines()[0], line);
  }
}

TEST(Termination, RunErrorLocationIsTheCallersPlaceInTheImage) {
  HeadlessMachine first;
  HeadlessMachine second;
  // One lambda serves both runs, so both errors are raised from the same call site.
  auto raise = [](Machine& machine) { machine.RunError(200); };
  first.Run(raise);
  second.Run(raise);
  const ErrorLocation a = first.GetErrorLocation();
  const ErrorLocation b = second.GetErrorLocation();
  EXPECT_EQ(a.segment, b.segment);
  EXPECT_EQ(a.offset, b.offset) << "the same call site gives the same location";
  EXPECT_NE(std::uint32_t{a.segment} << 16 | a.offset, 0u);

  HeadlessMachine elsewhere;
  // A separate lambda with its own RunError call has another place in the image, although the code
  // 200 is the same.
  elsewhere.Run([](Machine& machine) {
    machine.ClearFileError();
    machine.RunError(200);
  });
  const ErrorLocation c = elsewhere.GetErrorLocation();
  EXPECT_NE(std::uint32_t{a.segment} << 16 | a.offset, std::uint32_t{c.segment} << 16 | c.offset)
      << "another call site gives another location";
}

TEST(Termination, HandlerIsCalledOnceUninstalledAndWithTheFileErrorCleared) {
  HeadlessMachine m;
  HandlerLog log;
  log.machine = &m;
  const int code = m.Run([&log](Machine& machine) {
    machine.InstallExitHandler(RecordingHandler, &log);
    // The failed open sets the file error state, so the handler has something to find cleared.
    machine.OpenRead("/nonexistent/anipak/file");
    machine.RunError(203);
  });
  EXPECT_EQ(code, 203);
  EXPECT_EQ(log.calls, 1);
  EXPECT_FALSE(log.fileErrorSeen);
  EXPECT_TRUE(log.sawLocation);
  EXPECT_EQ(log.codeSeen, 203);
  ASSERT_EQ(m.ConsoleLines().size(), 1u) << "the handler left the location: the default report follows";
  EXPECT_EQ(m.ConsoleLines()[0].rfind("Runtime error 203 at ", 0), 0u);
}

TEST(Termination, HandlerThatHaltsEndsWithoutTheDefaultReport) {
  HeadlessMachine m;
  HandlerLog log;
  log.machine = &m;
  log.halts = true;
  const int code = m.Run([&log](Machine& machine) {
    machine.InstallExitHandler(RecordingHandler, &log);
    machine.RunError(200);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(log.calls, 1) << "the handler's own Halt runs no handler";
  // Halting in the handler replaces code 200 with 0 and drops the location, and without a location
  // there is no report.
  EXPECT_FALSE(m.HasErrorLocation());
  EXPECT_TRUE(m.ConsoleLines().empty());
}

TEST(Termination, HandlerSeesANormalEndWithoutLocation) {
  HeadlessMachine m;
  HandlerLog log;
  log.machine = &m;
  const int code = m.Run([&log](Machine& machine) {
    machine.InstallExitHandler(RecordingHandler, &log);
    machine.Halt(0);
  });
  EXPECT_EQ(code, 0);
  // The count is what shows that the handler ran, because sawLocation would be false without a
  // call too.
  EXPECT_EQ(log.calls, 1);
  EXPECT_FALSE(log.sawLocation);
  EXPECT_TRUE(m.ConsoleLines().empty());
}

TEST(Termination, EachRunStartsWithoutHandler) {
  HeadlessMachine m;
  HandlerLog log;
  log.machine = &m;
  // This program returns without Halt, so the handler is not called in this run either.
  m.Run([&log](Machine& machine) {
    machine.InstallExitHandler(RecordingHandler, &log);
    machine.InstallExitHandler(RecordingHandler, &log);
  });
  EXPECT_EQ(m.Run([](Machine& machine) { machine.Halt(3); }), 3);
  EXPECT_EQ(log.calls, 0) << "a program that returned left its handler behind; the next run drops it";
}

TEST(Termination, FreeingAForeignPointerIsRunTimeError204) {
  HeadlessMachine m;
  int local = 0;
  // The address of a local lies outside the machine's heap, so Free raises the error instead of
  // returning false as the memory's own Free does.
  EXPECT_EQ(m.Run([&local](Machine& machine) { machine.Free(&local); }), 204);
}

TEST(Termination, RunClosesTheFilesTheProgramLeftOpen) {
  HeadlessMachine m;
  m.Run([](Machine& machine) {
    // On Linux this path names the running executable, so the open succeeds without a prepared
    // file.
    machine.OpenRead("/proc/self/exe");
    machine.Halt(0);
  });
  EXPECT_EQ(m.Files().OpenCount(), 0u);
}

}  // namespace
}  // namespace machine
