#include "platform/linux/face/host_machine.h"

#include <cstring>

#include "platform/linux/face/break_signal.h"
#include "platform/linux/face/process.h"

namespace machine {

namespace {

// A card that plays for hours keeps no log of its calls.
CardConfig WithoutLog(CardConfig card) {
  card.logCalls = false;
  return card;
}

}  // namespace

HostMachine::HostMachine(int argc, char** argv, const CardConfig& card) : EmulatedMachine(WithoutLog(card)) {
  if (argc > 1) SetParamList(argv + 1, static_cast<std::uint32_t>(argc - 1));
}

HostMachine::~HostMachine() = default;

bool HostMachine::GetEnv(std::string_view name, FixedString& value) {
  return linux_process::GetEnv(name, value);
}

std::string_view HostMachine::OwnFileName() { return linux_process::OwnExecutable(); }

void HostMachine::WriteText(std::string_view text) {
  const std::size_t room = sizeof begun_ - begunLength_;
  const std::size_t length = text.size() < room ? text.size() : room;
  std::memcpy(begun_ + begunLength_, text.data(), length);
  begunLength_ += length;
}

void HostMachine::WriteLine(std::string_view text) {
  std::string_view line = text;
  if (begunLength_ > 0) {
    WriteText(text);
    line = std::string_view(begun_, begunLength_);
    begunLength_ = 0;
  }
  if (screen_ == nullptr || !screen_->HoldLine(line)) linux_process::WriteStdoutLine(line);
}

TimeOfDay HostMachine::GetTime() { return linux_process::LocalTime(); }

void HostMachine::Idle(std::int32_t milliseconds) {
  if (screen_ == nullptr) {
    SleepMilliseconds(milliseconds);
    PumpKeys();
    return;
  }
  ShowWaitingFrame();
  PcKeys keys;
  screen_->Wait(milliseconds, keys);
  Deliver(keys);
}

// Frames decoded faster than the display refreshes are not all converted and uploaded; the
// one on the screen when a wait begins or the program ends is always the latest.
void HostMachine::Present() {
  if (screen_ != nullptr && pacer_.FrameFinished(linux_process::MonotonicUs())) screen_->Present();
}

void HostMachine::ShowWaitingFrame() {
  if (screen_ != nullptr && pacer_.TakeWaiting()) screen_->Present();
}

void HostMachine::TextMode() {
  ShowWaitingFrame();
  EmulatedMachine::TextMode();
  FollowCard();
}

void HostMachine::VideoBios(VideoRegs& regs, std::uint8_t* buffer) {
  EmulatedMachine::VideoBios(regs, buffer);
  FollowCard();
}

// Linux adaptation: a DOS machine always has a screen; here one is opened at the first
// graphics mode, and a run with nowhere to show the picture ends there with one error line.
void HostMachine::FollowCard() {
  if (Card().Kind() == ScreenKind::Text) {
    screen_.reset();
    return;
  }
  if (screen_ != nullptr) return;
  CatchInterruptAsBreak();
  // The window names the animation by the program's file name.
  // The name behind the last "/" ends where the NUL-terminated path does.
  const std::string_view own = OwnFileName();
  const std::size_t slash = own.rfind('/');
  screen_ = OpenHostScreen(Card(), own.data() + (slash == std::string_view::npos ? 0 : slash + 1));
  if (screen_ != nullptr) pacer_.SetRefreshRate(screen_->RefreshRate());
  if (screen_ == nullptr) {
    WriteLine("Error: no graphical display and no terminal to show the animation on.");
    Halt(1);
  }
}

void HostMachine::PumpKeys() {
  PcKeys keys;
  if (screen_ != nullptr) screen_->Pump(keys);
  Deliver(keys);
}

void HostMachine::Deliver(const PcKeys& keys) {
  PushKeys(keys.Bytes());
  if (keys.ctrlBreak || TakeInterrupt()) PushCtrlBreak();
}

bool HostMachine::WaitForKey() {
  Idle(10);
  return true;
}

// The screen is given back first (the terminal's own state, then the console lines held
// meanwhile); the window closes.
void HostMachine::EndProcess(std::uint8_t exitCode) {
  ShowWaitingFrame();
  screen_.reset();
  linux_process::Exit(exitCode);
}

}  // namespace machine
