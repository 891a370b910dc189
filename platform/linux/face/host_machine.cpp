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
  lineBox_.Hold(line);
}

TimeOfDay HostMachine::GetTime() { return linux_process::LocalTime(); }

std::uint32_t HostMachine::MillisecondClock() {
  return static_cast<std::uint32_t>((MonotonicUs() - startUs_) / 1000);
}

void HostMachine::Idle(std::int32_t milliseconds) {
  const std::int64_t elapsedMs = (MonotonicUs() - startUs_) / 1000;
  const std::int64_t untilUs = startUs_ + (elapsedMs + (milliseconds < 1 ? 1 : milliseconds)) * 1000;
  if (screen_ == nullptr) {
    SleepUntil(untilUs);
    PumpKeys();
    return;
  }
  ShowWaitingFrame();
  PcKeys keys;
  screen_->Wait(untilUs, keys);
  Deliver(keys);
}

// Frames decoded faster than the display refreshes are not all converted and uploaded; the
// one on the screen when a wait begins or the program ends is always the latest.
void HostMachine::Present() {
  if (screen_ != nullptr && pacer_.FrameFinished(MonotonicUs())) screen_->Present();
}

void HostMachine::ShowWaitingFrame() {
  if (screen_ != nullptr && pacer_.TakeWaiting()) screen_->Present();
}

void HostMachine::TextMode() {
  ShowWaitingFrame();
  EmulatedMachine::TextMode();
}

// Linux adaptation: a DOS machine always has a screen; here one is opened at the first
// graphics mode, and a run with nowhere to show the picture ends there with one error line.
void HostMachine::ScreenModeChanged() {
  if (Card().Kind() == ScreenKind::Text) {
    screen_.reset();
    return;
  }
  if (screen_ != nullptr) return;
  CatchInterruptAsBreak();
  // The window names the animation by its file's name: the program's, or the FLIC's that the
  // bare viewer plays. The name behind the last "/" ends where the NUL-terminated path does.
  const std::string_view file = titleFile_.empty() ? OwnFileName() : titleFile_;
  const std::size_t slash = file.rfind('/');
  screen_ = OpenHostScreen(Card(), file.data() + (slash == std::string_view::npos ? 0 : slash + 1));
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
// meanwhile); the window closes. A failed run started with no terminal shows its lines in a box.
void HostMachine::EndProcess(std::uint8_t exitCode) {
  ShowWaitingFrame();
  screen_.reset();
  lineBox_.ShowIfUnread(exitCode, OwnFileName());
  linux_process::Exit(exitCode);
}

}  // namespace machine
