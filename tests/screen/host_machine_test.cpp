// The host machine's own choices: parameters straight from the command line and a card that
// keeps no call log however long a program plays.
#include "platform/linux/face/host_machine.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

TEST(HostMachine, ParametersComeFromTheCommandLine) {
  char program[] = "ANIM.EXE";
  char first[] = "/L2";
  char second[] = "/S3";
  char* argv[] = {program, first, second, nullptr};
  HostMachine host(3, argv);
  EXPECT_EQ(host.ParamCount(), 2);
  EXPECT_EQ(host.ParamStr(1).View(), "/L2");
  EXPECT_EQ(host.ParamStr(2).View(), "/S3");
  EXPECT_EQ(host.ParamStr(3).View(), "");
}

TEST(HostMachine, CardKeepsNoCallLog) {
  char program[] = "ANIM.EXE";
  char* argv[] = {program, nullptr};
  HostMachine host(1, argv);
  std::uint8_t block[512] = {};
  for (std::uint16_t bank = 0; bank < 100; ++bank) {
    VideoRegs regs;
    regs.ax = 0x4F05;
    regs.dx = bank;
    host.VideoBios(regs, block);
  }
  EXPECT_TRUE(host.Card().Log().empty());
}

}  // namespace
}  // namespace machine
