// The terminal taken over and given back, on a pseudo-terminal: its modes restored, the
// escape sequences undone, the held console lines after them; also when the process ends
// through exit or an ending signal.
#include "platform/linux/face/terminal_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace machine {
namespace {

class PseudoTerminal {
 public:
  PseudoTerminal() { ok_ = ::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0; }
  ~PseudoTerminal() {
    if (!ok_) return;
    ::close(master_);
    ::close(slave_);
  }
  bool Ok() const { return ok_; }
  int Slave() const { return slave_; }
  // Everything written to the terminal so far.
  std::string Written() {
    std::string all;
    pollfd ready{master_, POLLIN, 0};
    char chunk[4096];
    while (::poll(&ready, 1, 100) == 1) {
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      all.append(chunk, static_cast<std::size_t>(n));
    }
    return all;
  }
  bool Canonical() const {
    termios modes{};
    ::tcgetattr(slave_, &modes);
    return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ISIG) != 0;
  }

 private:
  bool ok_ = false;
  int master_ = -1;
  int slave_ = -1;
};

TEST(TerminalSession, LeaveRestoresTheModesAndThenWritesTheHeldLines) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  ASSERT_TRUE(pty.Canonical());
  ASSERT_TRUE(terminal::Enter(pty.Slave(), pty.Slave()));
  EXPECT_FALSE(pty.Canonical());
  EXPECT_TRUE(terminal::HoldLine("first line"));
  EXPECT_TRUE(terminal::HoldLine("second line"));
  terminal::Leave();
  EXPECT_TRUE(pty.Canonical());
  const std::string written = pty.Written();
  EXPECT_EQ(written.find("\x1B[?1049h\x1B[?25l"), 0u) << testing::PrintToString(written);
  const std::size_t back = written.find("\x1B[?25h\x1B[?1049l");
  ASSERT_NE(back, std::string::npos) << testing::PrintToString(written);
  EXPECT_EQ(written.substr(back + 14), "first line\r\nsecond line\r\n");

  terminal::Leave();  // once given back, nothing more happens
  EXPECT_EQ(pty.Written(), "");
}

TEST(TerminalSession, NoTerminalIsNotTakenOver) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(terminal::Enter(-1, pipeEnds[1]));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

// `end` runs in a child that has taken the terminal; the child's way out must give it back.
void ExpectGivenBackWhenChildEnds(void (*end)(), bool bySignal) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  const pid_t child = ::fork();
  if (child == 0) {
    if (!terminal::Enter(pty.Slave(), pty.Slave())) ::_exit(99);
    terminal::HoldLine("held");
    end();
    ::_exit(98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (bySignal) {
    EXPECT_TRUE(WIFSIGNALED(status));
  } else {
    EXPECT_TRUE(WIFEXITED(status));
  }
  EXPECT_TRUE(pty.Canonical());
  const std::string written = pty.Written();
  EXPECT_NE(written.find("\x1B[?25h\x1B[?1049lheld\r\n"), std::string::npos)
      << testing::PrintToString(written);
}

TEST(TerminalSession, ExitGivesTheTerminalBack) {
  ExpectGivenBackWhenChildEnds([] { std::exit(3); }, false);
}

TEST(TerminalSession, TerminationSignalGivesTheTerminalBackThenEndsTheProcess) {
  ExpectGivenBackWhenChildEnds([] { ::raise(SIGTERM); }, true);
}

TEST(TerminalSession, HangupGivesTheTerminalBackThenEndsTheProcess) {
  ExpectGivenBackWhenChildEnds([] { ::raise(SIGHUP); }, true);
}

}  // namespace
}  // namespace machine
