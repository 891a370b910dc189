#include "platform/windows/windows_machine.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <timeapi.h>

#include "platform/windows/console.h"
#include "platform/windows/wide_text.h"

namespace machine {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803 on): the timer fires to the 100 ns,
// not at the system timer's next tick.
constexpr DWORD kHighResolutionTimer = 0x2;

// A card that plays for hours keeps no log of its calls.
CardConfig HostCard() {
  CardConfig card = CardConfig::HostDefault();
  card.logCalls = false;
  return card;
}

}  // namespace

WindowsMachine::WindowsMachine(windows::Parameters params)
    : EmulatedMachine(HostCard()), ownFile_(windows::OwnExecutable()), window_(Card()) {
  SetParamList(params.list, params.count);
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer_ == nullptr) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  countsPerSecond_ = value.QuadPart;
  QueryPerformanceCounter(&value);
  counterStart_ = value.QuadPart;
}

// A longer value is cut to what a string holds, as its text would be. The buffer holds the
// longest value Windows allows: a value read in part gives no text at all.
bool WindowsMachine::GetEnv(std::string_view name, FixedString& value) {
  const windows::WideName key(name);
  if (!key.Fits()) return false;
  constexpr DWORD kLongestValue = 32767;
  wchar_t text[kLongestValue + 1];
  const DWORD length = GetEnvironmentVariableW(key.c_str(), text, kLongestValue + 1);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
  if (length > kLongestValue) return false;
  value = windows::FromWide(
      text, static_cast<int>(length < FixedString::kCapacity ? length : FixedString::kCapacity));
  return true;
}

std::string_view WindowsMachine::OwnFileName() { return ownFile_; }

void WindowsMachine::WriteText(std::string_view text) { windows::WriteConsoleText(text); }

void WindowsMachine::WriteLine(std::string_view text) { windows::WriteConsoleLine(text); }

TimeOfDay WindowsMachine::GetTime() { return windows::LocalTime(); }

// In two parts, so that no product overflows however fast the counter runs.
std::int64_t WindowsMachine::Elapsed(std::int64_t unit) const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const std::int64_t counts = now.QuadPart - counterStart_;
  return counts / countsPerSecond_ * unit + counts % countsPerSecond_ * unit / countsPerSecond_;
}

std::uint32_t WindowsMachine::MillisecondClock() { return static_cast<std::uint32_t>(Elapsed(1000)); }

// The timer is set in its 100 ns units, relative: from now (rounded down) to the start of the
// millisecond the clock is to reach.
void WindowsMachine::Idle(std::int32_t milliseconds) {
  constexpr std::int64_t kPerMs = 10'000;
  const std::int64_t now = Elapsed(kPerMs * 1000);
  LARGE_INTEGER due;
  due.QuadPart = now - (now / kPerMs + (milliseconds < 1 ? 1 : milliseconds)) * kPerMs;
  SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
  PcKeys keys;
  ShowWaitingFrame();
  window_.Wait(timer_, windows::BreakEvent(), keys);
  Deliver(keys);
}

// Frames decoded faster than the display refreshes are not all converted and drawn; the one in
// the window when a wait begins or the program ends is always the latest.
void WindowsMachine::Present() {
  if (window_.IsOpen() && pacer_.FrameFinished(Elapsed(1'000'000))) window_.Present();
}

void WindowsMachine::ShowWaitingFrame() {
  if (window_.IsOpen() && pacer_.TakeWaiting()) window_.Present();
}

// The latest frame goes to the window before it closes.
void WindowsMachine::TextMode() {
  ShowWaitingFrame();
  EmulatedMachine::TextMode();
}

// Windows adaptation: a DOS machine always has a screen; here the window opens at the first
// graphics mode and closes in text mode, giving the console back. Without high-resolution timers,
// waits wake on the system timer's ticks, every 15.6 ms unless asked otherwise: from the first
// graphics mode on it ticks every millisecond (until the process ends).
void WindowsMachine::ScreenModeChanged() {
  if (Card().Kind() == ScreenKind::Text) {
    window_.Close();
    return;
  }
  if (window_.IsOpen()) return;
  if (!window_.Open(titleFile_.empty() ? ownFile_ : titleFile_)) {
    WriteLine("Error: no window can be opened to show the animation in.");
    Halt(1);
  }
  timeBeginPeriod(1);
}

void WindowsMachine::PumpKeys() {
  PcKeys keys;
  if (window_.IsOpen()) window_.Pump(keys);
  Deliver(keys);
}

void WindowsMachine::Deliver(const PcKeys& keys) {
  PushKeys(keys.Bytes());
  if (keys.ctrlBreak || windows::TakeBreak()) PushCtrlBreak();
}

bool WindowsMachine::WaitForKey() {
  Idle(10);
  return true;
}

void WindowsMachine::EndProcess(std::uint8_t exitCode) {
  ShowWaitingFrame();
  window_.Close();
  Files().CloseAll();
  windows::EndConsoleProgram(exitCode);
}

}  // namespace machine
