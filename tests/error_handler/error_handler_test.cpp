// The run-time error handler: class words and messages, the one line in text mode, the exit code
// of the error, silence at every other end, and the run-time's own report before installation.
#include "viewer/startup/error_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/video/video_card.h"
#include "platform/headless/headless.h"

namespace {

// Codes are paired with the class word expected for them; the word depends on the range a code
// falls in, not on whether that code has a message.
struct ClassCase {
  std::uint8_t code;
  const char* word;
};

class ClassWord : public testing::TestWithParam<ClassCase> {};

TEST_P(ClassWord, ChangesExactlyAtOneHundredOneHundredFiftyAndTwoHundred) {
  EXPECT_STREQ(ErrorClassWord(GetParam().code), GetParam().word);
}

// Both sides of each boundary are listed: 99 and 100, 149 and 150, 199 and 200. A limit moved by
// one therefore fails exactly one case, whose name carries the code.
INSTANTIATE_TEST_SUITE_P(Boundaries, ClassWord,
                         testing::Values(ClassCase{1, "DOS"}, ClassCase{99, "DOS"}, ClassCase{100, "I/O"},
                                         ClassCase{149, "I/O"}, ClassCase{150, "Critical"},
                                         ClassCase{199, "Critical"}, ClassCase{200, "Fatal"},
                                         ClassCase{255, "Fatal"}),
                         [](const testing::TestParamInfo<ClassCase>& info) {
                           // The code is an 8-bit type, but std::to_string takes it as a number,
                           // so 99 gives "Code99". Test names must be unique and may hold only
                           // letters and digits, so a code may appear only once in the list.
                           return "Code" + std::to_string(info.param.code);
                         });

struct MessageCase {
  std::uint8_t code;
  const char* message;
};

class Message : public testing::TestWithParam<MessageCase> {};

TEST_P(Message, IsChosenByExactCode) { EXPECT_STREQ(ErrorMessage(GetParam().code), GetParam().message); }

// The unknown codes are mostly direct neighbours of known ones, such as 7 after 6, 107 after 106,
// and 153 and 155 around 154. A lookup that took the nearest entry or a whole range instead of the
// exact code would fail here.
INSTANTIATE_TEST_SUITE_P(
    Table, Message,
    testing::Values(MessageCase{1, "Invalid function."}, MessageCase{6, "Invalid file handle."},
                    MessageCase{12, "Invalid file access code."}, MessageCase{18, "No more files."},
                    MessageCase{100, "Disk read error."}, MessageCase{106, "Invalid numeric format."},
                    MessageCase{150, "Disk is write-protected."}, MessageCase{154, "CRC error."},
                    MessageCase{162, "Hardware failure."}, MessageCase{200, "Division by zero."},
                    MessageCase{203, "Heap overflow error."}, MessageCase{216, "General protection fault."},
                    MessageCase{0, "Unknown error."}, MessageCase{7, "Unknown error."},
                    MessageCase{19, "Unknown error."}, MessageCase{99, "Unknown error."},
                    MessageCase{107, "Unknown error."}, MessageCase{153, "Unknown error."},
                    MessageCase{155, "Unknown error."}, MessageCase{217, "Unknown error."},
                    MessageCase{255, "Unknown error."}),
    [](const testing::TestParamInfo<MessageCase>& info) { return "Code" + std::to_string(info.param.code); });

// A viewer in mode 13h with the handler installed, ended by `end`.
struct Ended {
  int exitCode;
  std::vector<std::string> lines;
  // Read after the run has ended, so it shows whether the end of the program left graphics mode.
  machine::ScreenKind screen;
};

// Runs `end` inside the machine's Run and collects what is left afterwards. The context is created
// outside the lambda so that it lives until Run has returned, and the lambda uses `m` rather than
// its parameter because `end` needs the headless type.
Ended RunInstalled(const std::function<void(machine::HeadlessMachine&)>& end) {
  machine::HeadlessMachine m;
  ViewerContext ctx(m);
  Ended result{};
  result.exitCode = m.Run([&](machine::Machine&) {
    machine::VideoRegs regs;
    // Function 0 in AH sets the mode given in AL, here 13h. Starting from graphics is what gives
    // the later check for text mode its meaning.
    regs.ax = 0x0013;
    m.VideoBios(regs, nullptr);
    InstallRunErrorHandler(ctx);
    end(m);
  });
  result.lines = m.ConsoleLines();
  result.screen = m.Card().Kind();
  return result;
}

// True when `line` is `before`, four upper-case hexadecimal digits, ":", four more and `after`.
bool IsLineWithLocation(const std::string& line, const std::string& before, const std::string& after) {
  // Four digits, the colon and four digits: 4 + 1 + 4.
  const std::size_t locationLength = 9;
  // The exact length comes first: it keeps the subtraction and the indexing below within the line,
  // and it rules out extra text between the parts.
  if (line.size() != before.size() + locationLength + after.size()) return false;
  if (line.compare(0, before.size(), before) != 0 ||
      line.compare(line.size() - after.size(), after.size(), after) != 0)
    return false;
  for (std::size_t i = 0; i < locationLength; ++i) {
    const char c = line[before.size() + i];
    // Index 4 is the colon; the other eight must be digits or A to F, so lower-case hexadecimal
    // fails.
    const bool ok = i == 4 ? c == ':' : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return true;
}

struct LineCase {
  std::uint8_t code;
  std::string line;
};

class HandlerLine : public testing::TestWithParam<LineCase> {};

TEST_P(HandlerLine, IsWrittenInTextModeAndTheErrorNumberIsTheExitCode) {
  const LineCase& c = GetParam();
  const Ended ended = RunInstalled([&](machine::HeadlessMachine& m) {
    // The fixed segment and offset contain letters and a leading zero, so the expected text also
    // pins upper case and padding to four digits.
    m.RunErrorAt(c.code, {0x0A1B, 0xC2D3});
  });
  // Comparing the whole list also fails when a second line is written.
  EXPECT_EQ(ended.lines, std::vector<std::string>{c.line});
  EXPECT_EQ(ended.exitCode, c.code);
  EXPECT_EQ(ended.screen, machine::ScreenKind::Text);
}

// Class and message are looked up independently: 153 has no message of its own, yet its line still
// begins with "Critical error 153".
INSTANTIATE_TEST_SUITE_P(
    Boundaries, HandlerLine,
    testing::Values(LineCase{99, "DOS error 99 at 0A1B:C2D3, Unknown error."},
                    LineCase{100, "I/O error 100 at 0A1B:C2D3, Disk read error."},
                    LineCase{149, "I/O error 149 at 0A1B:C2D3, Unknown error."},
                    LineCase{150, "Critical error 150 at 0A1B:C2D3, Disk is write-protected."},
                    LineCase{153, "Critical error 153 at 0A1B:C2D3, Unknown error."},
                    LineCase{199, "Critical error 199 at 0A1B:C2D3, Unknown error."},
                    LineCase{200, "Fatal error 200 at 0A1B:C2D3, Division by zero."},
                    LineCase{2, "DOS error 2 at 0A1B:C2D3, File not found."}),
    [](const testing::TestParamInfo<LineCase>& info) { return "Code" + std::to_string(info.param.code); });

// RunError takes no address, so the location is not known in advance and only its form is checked.
TEST(RunErrorHandler, RunErrorRaisedInTheProgramGivesItsOwnLocation) {
  const Ended ended = RunInstalled([](machine::HeadlessMachine& m) { m.RunError(100); });
  // Must be an ASSERT, since the next check indexes the first line.
  ASSERT_EQ(ended.lines.size(), 1u);
  EXPECT_TRUE(IsLineWithLocation(ended.lines[0], "I/O error 100 at ", ", Disk read error."))
      << ended.lines[0];
  EXPECT_EQ(ended.exitCode, 100);
}

TEST(RunErrorHandler, HeapExhaustionIsReportedAsFatalError203) {
  const Ended ended = RunInstalled([](machine::HeadlessMachine& m) { m.RunError(203); });
  ASSERT_EQ(ended.lines.size(), 1u);
  EXPECT_TRUE(IsLineWithLocation(ended.lines[0], "Fatal error 203 at ", ", Heap overflow error."))
      << ended.lines[0];
  EXPECT_EQ(ended.exitCode, 203);
}

TEST(RunErrorHandler, NormalEndWritesNothingAndKeepsItsExitCode) {
  const Ended ended = RunInstalled([](machine::HeadlessMachine& m) { m.Halt(0); });
  EXPECT_TRUE(ended.lines.empty());
  EXPECT_EQ(ended.exitCode, 0);
  // Still in graphics: a normal end must not switch the screen to text mode.
  EXPECT_EQ(ended.screen, machine::ScreenKind::Vga);
}

// Exit code 1 is also a valid error number in the DOS class, so this shows that a plain Halt(1) is
// not mistaken for run-time error 1 and adds no second line.
TEST(RunErrorHandler, AnErrorTheViewerReportsItselfPassesThroughSilently) {
  const Ended ended = RunInstalled([](machine::HeadlessMachine& m) {
    m.WriteLine("Error: something");
    m.Halt(1);
  });
  EXPECT_EQ(ended.lines, std::vector<std::string>{"Error: something"});
  EXPECT_EQ(ended.exitCode, 1);
}

TEST(RunErrorHandler, LineIsWrittenEvenWhileTheFileErrorStateIsSet) {
  const Ended ended = RunInstalled([](machine::HeadlessMachine& m) {
    m.OpenRead("/nonexistent/anipak-file");
    // Confirms the precondition; if the failed open left no error state, the check below would
    // prove nothing.
    EXPECT_TRUE(m.FileErrorState());
    m.RunErrorAt(200, {0, 0x10});
  });
  EXPECT_EQ(ended.lines, std::vector<std::string>{"Fatal error 200 at 0000:0010, Division by zero."});
}

struct DefaultCase {
  std::uint8_t code;
  std::string line;
};

class DefaultReport : public testing::TestWithParam<DefaultCase> {};

// InstallRunErrorHandler is not called here, so the line has neither class word nor message, and
// the number is padded, as in 005 for 5. The exit code is the error number, as it is with the
// handler.
TEST_P(DefaultReport, BeforeInstallationTheRunTimeReportsWithThreeDigits) {
  machine::HeadlessMachine m;
  const int code = m.Run([&](machine::Machine&) { m.RunErrorAt(GetParam().code, {0x0012, 0x00AB}); });
  EXPECT_EQ(m.ConsoleLines(), std::vector<std::string>{GetParam().line});
  EXPECT_EQ(code, GetParam().code);
}

// One, two and three digits, so that padding by two zeros, one zero and none is covered.
INSTANTIATE_TEST_SUITE_P(Codes, DefaultReport,
                         testing::Values(DefaultCase{5, "Runtime error 005 at 0012:00AB."},
                                         DefaultCase{42, "Runtime error 042 at 0012:00AB."},
                                         DefaultCase{203, "Runtime error 203 at 0012:00AB."}),
                         [](const testing::TestParamInfo<DefaultCase>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

}  // namespace
