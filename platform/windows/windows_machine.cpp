#include "platform/windows/windows_machine.h"

#include <windows.h>

#include "platform/windows/console.h"
#include "platform/windows/wide_text.h"

namespace machine {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x2;
#endif

// Where timers are not high-resolution, the system timer is asked to tick every millisecond for
// the rest of the run (winmm is loaded only then).
HANDLE CreateWaitTimer() {
  if (HANDLE timer =
          CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS)) {
    return timer;
  }
  if (HMODULE winmm = LoadLibraryW(L"winmm.dll")) {
    using BeginPeriod = UINT(WINAPI*)(UINT);
    // A FARPROC stands for any function: through void* it becomes the one it is.
    auto* begin =
        reinterpret_cast<BeginPeriod>(reinterpret_cast<void*>(GetProcAddress(winmm, "timeBeginPeriod")));
    if (begin != nullptr) begin(1);
  }
  return CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

// A card that plays for hours keeps no log of its calls.
CardConfig HostCard() {
  CardConfig card = CardConfig::HostDefault();
  card.logCalls = false;
  return card;
}

}  // namespace

WindowsMachine::WindowsMachine(windows::Parameters params)
    : EmulatedMachine(HostCard()),
      ownFile_(windows::OwnExecutable()),
      window_(Card()),
      timer_(CreateWaitTimer()) {
  SetParamList(params.list, params.count);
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

std::int64_t WindowsMachine::ElapsedCounts() const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart - counterStart_;
}

// In two parts, so that no product overflows however fast the counter runs.
std::int64_t WindowsMachine::CountsToMs(std::int64_t counts) const {
  return counts / countsPerSecond_ * 1000 + counts % countsPerSecond_ * 1000 / countsPerSecond_;
}

// The first count at which the clock reads `ms`.
std::int64_t WindowsMachine::MsToCounts(std::int64_t ms) const {
  return ms / 1000 * countsPerSecond_ + (ms % 1000 * countsPerSecond_ + 999) / 1000;
}

std::uint32_t WindowsMachine::MillisecondClock() {
  return static_cast<std::uint32_t>(CountsToMs(ElapsedCounts()));
}

void WindowsMachine::Idle(std::int32_t milliseconds) {
  const std::int64_t elapsed = ElapsedCounts();
  const std::int64_t until = MsToCounts(CountsToMs(elapsed) + (milliseconds < 1 ? 1 : milliseconds));
  // Relative, in 100 ns units rounded up.
  LARGE_INTEGER due;
  due.QuadPart = -(((until - elapsed) * 10'000'000 + countsPerSecond_ - 1) / countsPerSecond_);
  SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
  PcKeys keys;
  if (window_.IsOpen()) {
    window_.Wait(timer_, windows::BreakEvent(), keys);
  } else {
    const HANDLE wake[2] = {windows::BreakEvent(), timer_};
    WaitForMultipleObjects(2, wake, FALSE, INFINITE);
  }
  Deliver(keys);
}

void WindowsMachine::Present() {
  if (window_.IsOpen()) window_.Present();
}

void WindowsMachine::TextMode() {
  EmulatedMachine::TextMode();
  FollowCard();
}

void WindowsMachine::VideoBios(VideoRegs& regs, std::uint8_t* buffer) {
  EmulatedMachine::VideoBios(regs, buffer);
  FollowCard();
}

// Windows adaptation: a DOS machine always has a screen; here the window opens at the first
// graphics mode and closes in text mode, giving the console back.
void WindowsMachine::FollowCard() {
  if (Card().Kind() == ScreenKind::Text) {
    window_.Close();
    return;
  }
  if (window_.IsOpen()) return;
  if (!window_.Open()) {
    WriteLine("Error: no window can be opened to show the animation in.");
    Halt(1);
  }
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
  window_.Close();
  Files().CloseAll();
  windows::EndConsoleProgram(exitCode);
}

}  // namespace machine
