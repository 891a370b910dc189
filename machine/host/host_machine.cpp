#include "machine/host/host_machine.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "machine/c_path.h"
#include "machine/host/break_signal.h"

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
  const CPath key(name);
  if (!key.Fits()) return false;
  const char* found = std::getenv(key.c_str());
  if (found == nullptr) return false;
  value = FixedString(found);
  return true;
}

FixedString HostMachine::OwnFileName() {
  char path[FixedString::kCapacity + 1];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return FixedString(std::string_view(path, static_cast<std::size_t>(length)));
}

void HostMachine::WriteLine(std::string_view text) {
  if (screen_ != nullptr && screen_->HoldLine(text)) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

TimeOfDay HostMachine::GetTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(local.tm_hour);
  time.minutes = static_cast<std::uint8_t>(local.tm_min);
  time.seconds = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  time.hundredths = static_cast<std::uint8_t>(now.tv_nsec / 10'000'000);
  return time;
}

void HostMachine::Idle(std::int32_t milliseconds) {
  if (screen_ == nullptr) {
    SleepMilliseconds(milliseconds);
    PumpKeys();
    return;
  }
  PcKeys keys;
  screen_->Wait(milliseconds, keys);
  Deliver(keys);
}

bool HostMachine::KeyPressed() {
  if (screen_ != nullptr) screen_->Present();
  return EmulatedMachine::KeyPressed();
}

void HostMachine::TextMode() {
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
  screen_ = OpenHostScreen(Card());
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
  screen_.reset();
  std::fflush(stdout);
  std::exit(exitCode);
}

}  // namespace machine
