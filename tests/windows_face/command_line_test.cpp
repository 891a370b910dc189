// The parameters of a Windows command line, split as the Microsoft C runtime splits them.
#include "platform/windows/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(std::string line) {
  std::vector<char*> params(windows::MaxParams(static_cast<std::uint32_t>(line.size() + 1)));
  const std::uint32_t count =
      windows::SplitCommandLine(line.data(), params.data(), static_cast<std::uint32_t>(params.size()));
  return {params.begin(), params.begin() + count};
}

struct SplitCase {
  const char* line;
  std::vector<std::string> params;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.line; }

class CommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLine, GivesTheParametersAfterTheProgramName) {
  EXPECT_EQ(Split(GetParam().line), GetParam().params);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLine,
    testing::Values(
        SplitCase{"anim.exe", {}}, SplitCase{"anim.exe   ", {}}, SplitCase{"anim.exe /L1 /T", {"/L1", "/T"}},
        SplitCase{"anim.exe \t/L1\t\t/T  ", {"/L1", "/T"}},
        // The program's name: quotes group blanks, backslashes are plain.
        SplitCase{"\"C:\\My Films\\anim.exe\" /L1", {"/L1"}}, SplitCase{"C:\\dir\\\"x y\\\"z.exe /T", {"/T"}},
        // Quotes group and vanish; "" inside quotes is one quote.
        SplitCase{"a.exe \"my anim.fli\" out", {"my anim.fli", "out"}},
        SplitCase{"a.exe ab\"c d\"e", {"abc de"}}, SplitCase{"a.exe \"\"", {""}},
        SplitCase{"a.exe \"a\"\"b\"", {"a\"b"}},
        // Backslashes: literal unless before a quote; 2n then a quote give n and group,
        // 2n+1 give n and a quote.
        SplitCase{"a.exe C:\\films\\ x", {"C:\\films\\", "x"}},
        SplitCase{"a.exe \"C:\\films\\\\\" x", {"C:\\films\\", "x"}}, SplitCase{"a.exe a\\\"b", {"a\"b"}},
        SplitCase{"a.exe a\\\\\\\"b", {"a\\\"b"}}, SplitCase{"a.exe a\\\\\\\\\"b c\"", {"a\\\\b c"}},
        // An unclosed quote runs to the end.
        SplitCase{"a.exe \"open end", {"open end"}}, SplitCase{"a.exe x\"", {"x"}},
        // UTF-8 passes through.
        SplitCase{"a.exe \"\xc3\xa9t\xc3\xa9.fli\"", {"\xc3\xa9t\xc3\xa9.fli"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::to_string(info.index); });

TEST(CommandLineCapacity, CountsParametersBeyondTheCapacityButStoresNone) {
  std::string line = "a.exe one two three";
  char* params[2] = {};
  EXPECT_EQ(windows::SplitCommandLine(line.data(), params, 2), 3u);
  EXPECT_STREQ(params[0], "one");
  EXPECT_STREQ(params[1], "two");
}

// The most parameters a line can hold: one-character words between single blanks.
TEST(CommandLineCapacity, MaxParamsHoldsEveryParameterOfALine) {
  for (const std::string line : {"a b", "a b c", "a b c d e f g", "a \"\" \"\" \"\"", "ab"}) {
    std::string copy = line;
    std::vector<char*> params(windows::MaxParams(static_cast<std::uint32_t>(line.size() + 1)));
    const std::uint32_t count =
        windows::SplitCommandLine(copy.data(), params.data(), static_cast<std::uint32_t>(params.size()));
    EXPECT_LE(count, params.size()) << line;
  }
}

}  // namespace
