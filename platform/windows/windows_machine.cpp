#include "platform/windows/windows_machine.h"

#include <windows.h>

#include "platform/windows/console.h"
#include "platform/windows/wide_text.h"

namespace machine {

namespace {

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

void WindowsMachine::Idle(std::int32_t milliseconds) {
  PcKeys keys;
  ShowWaitingFrame();
  if (window_.IsOpen()) {
    window_.Wait(milliseconds, windows::BreakEvent(), keys);
  } else {
    WaitForSingleObject(windows::BreakEvent(), static_cast<DWORD>(milliseconds < 1 ? 1 : milliseconds));
  }
  Deliver(keys);
}

// Frames decoded faster than the display refreshes are not all converted and drawn; the one in
// the window when a wait begins or the program ends is always the latest.
void WindowsMachine::Present() {
  if (window_.IsOpen() && pacer_.FrameFinished(windows::MonotonicUs())) window_.Present();
}

void WindowsMachine::ShowWaitingFrame() {
  if (window_.IsOpen() && pacer_.TakeWaiting()) window_.Present();
}

void WindowsMachine::TextMode() {
  ShowWaitingFrame();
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
  ShowWaitingFrame();
  window_.Close();
  Files().CloseAll();
  windows::EndConsoleProgram(exitCode);
}

}  // namespace machine
