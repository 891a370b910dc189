#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "platform/web/dom_keys.h"
#include "platform/web/page_bridge.h"

namespace machine {

namespace {

constexpr double kDayMs = 86'400'000.0;
// The longest stretch of decoding without giving the browser a turn, so that the page stays
// alive (and draws) however fast the frames come.
constexpr double kLongestRunMs = 20.0;
// How often a paused run looks at the keys.
constexpr std::int32_t kPausePollMs = 50;

// A card that plays for hours keeps no log of its calls.
CardConfig WithoutLog(CardConfig card) {
  card.logCalls = false;
  return card;
}

}  // namespace

WebMachine::WebMachine(int argc, char** argv)
    : EmulatedMachine(WithoutLog(CardConfig::HostDefault())),
      ownFile_(argc > 0 ? argv[0] : ""),
      screen_(Card()),
      start_(emscripten_get_now()) {
  if (argc > 1) SetParamList(argv + 1, static_cast<std::uint32_t>(argc - 1));
}

bool WebMachine::GetEnv(std::string_view, FixedString&) { return false; }

std::string_view WebMachine::OwnFileName() { return ownFile_; }

void WebMachine::WriteText(std::string_view text) { lineBegun_.append(text); }

void WebMachine::WriteLine(std::string_view text) {
  lineBegun_.append(text);
  anivu_write_line(lineBegun_.data(), static_cast<std::uint32_t>(lineBegun_.size()));
  lineBegun_.clear();
}

TimeOfDay WebMachine::GetTime() {
  // Time paused is taken off, which can reach back past midnight: 1000 ms after it with 5000 ms
  // paused gives -4000, and a day added makes 23:59:56.
  double ms = anivu_local_ms() - pausedMs_;
  while (ms < 0) ms += kDayMs;
  const auto whole = static_cast<std::uint32_t>(ms) % static_cast<std::uint32_t>(kDayMs);
  TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(whole / 3'600'000);
  time.minutes = static_cast<std::uint8_t>(whole / 60'000 % 60);
  time.seconds = static_cast<std::uint8_t>(whole / 1000 % 60);
  time.hundredths = static_cast<std::uint8_t>(whole / 10 % 100);
  return time;
}

std::uint32_t WebMachine::MillisecondClock() {
  const double now = paused_ ? pauseStart_ : emscripten_get_now();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now - start_ - pausedMs_));
}

// The browser's timers count whole milliseconds: the sleep is rounded up to end at or just after
// the start of the millisecond the clock is to reach.
void WebMachine::Idle(std::int32_t milliseconds) {
  const double played = emscripten_get_now() - start_ - pausedMs_;
  const double until = std::floor(played) + (milliseconds < 1 ? 1 : milliseconds);
  Sleep(static_cast<std::int32_t>(std::ceil(until - played)));
}

void WebMachine::Sleep(std::int32_t milliseconds) {
  // A wait of 0 still yields to the browser.
  emscripten_sleep(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0);
  lastYield_ = emscripten_get_now();
  PumpKeys();
}

void WebMachine::Present() {
  anivu_frame_ready();
  // Frames that come without waits in between would starve the page, so a turn is given once 20 ms
  // have passed since the last one.
  if (emscripten_get_now() - lastYield_ >= kLongestRunMs) Sleep(0);
  while (paused_) Sleep(kPausePollMs);
}

void WebMachine::TextMode() {
  anivu_frame_final();
  EmulatedMachine::TextMode();
}

// Space pauses and resumes; Esc and Ctrl-Break resume and act at once.
void WebMachine::PumpKeys() {
  char name[32];
  for (std::int32_t got; (got = anivu_next_key(name, sizeof name)) >= 0;) {
    // The low byte is the length and the bits above it the modifiers: Ctrl+C arrives as 0x101 with
    // the name "c".
    const std::string_view key(name, static_cast<std::size_t>(got & 0xFF));
    const DomModifiers mod{(got & 0x100) != 0, (got & 0x200) != 0, (got & 0x400) != 0};
    PcKeys keys;
    const bool space = key == " " && !mod.ctrl && !mod.alt;
    // Space without Ctrl or Alt only switches the pause; `keys` stays empty and the program never
    // sees it.
    if (!space) DomKeyToPc(key, mod, keys);
    const bool ends = keys.ctrlBreak || (keys.count == 1 && keys.bytes[0] == kEscKey);
    if (space || (paused_ && ends)) {
      paused_ = !paused_;
      if (paused_) {
        pauseStart_ = emscripten_get_now();
      } else {
        // The pause is added to the clock's offset only when it ends.
        pausedMs_ += emscripten_get_now() - pauseStart_;
      }
    }
    PushKeys(keys.Bytes());
    if (keys.ctrlBreak) PushCtrlBreak();
  }
}

bool WebMachine::WaitForKey() {
  // Returns after one slice of 50 ms whether or not a key came.
  Sleep(kPausePollMs);
  return true;
}

void WebMachine::EndProcess(std::uint8_t exitCode) {
  // The page is told first, because exit does not return.
  anivu_ended(exitCode);
  std::exit(exitCode);
}

}  // namespace machine
