/*
 * Runs a program against scripted input and virtual time, so that a run repeats without a keyboard
 * or a real clock. Run calls the program, and EndProcess leaves it by an exception that Run turns
 * into the exit code. Keys queued for later wait in scheduled_ until PumpKeys finds them due by
 * clock or by number of key tests, or WaitForKey hands them over early. Time moves only when it is
 * read, waited for or set, and Advance keeps the clock and the time of day in step.
 */
#include "platform/headless/headless.h"

namespace machine {

namespace {
constexpr std::int32_t kDayMs = 86'400'000;
}

HeadlessMachine::HeadlessMachine(const CardConfig& card, HostCopy copy)
    : EmulatedMachine(card), HostBuilderFiles(*this, Files(), copy) {}

void HeadlessMachine::Reset() {
  EmulatedMachine::Reset();
  SetParams({});
  ownFile_.clear();
  env_.clear();
  console_.clear();
  lineBegun_.clear();
  scheduled_.clear();
  keyTests_ = 0;
  presents_ = 0;
  clock_ = 0;
  clockStep_ = 1;
  timeOfDay_ = 0;
  onKeyTest = nullptr;
  SetRules(kHostBuilderRules);
}

void HeadlessMachine::SetParams(std::vector<std::string> params) {
  params_ = std::move(params);
  paramTexts_.clear();
  // The pointers reach into the strings of params_, so they are taken only after the move and
  // rebuilt on each change.
  for (const std::string& param : params_) paramTexts_.push_back(param.c_str());
  SetParamList(paramTexts_.data(), static_cast<std::uint32_t>(paramTexts_.size()));
}
void HeadlessMachine::SetOwnFile(std::string path) { ownFile_ = std::move(path); }
void HeadlessMachine::SetEnv(std::string name, std::string value) {
  env_[std::move(name)] = std::move(value);
}
void HeadlessMachine::SetCountryInfoAvailable(bool available) { SetCountryInfo(available); }
void HeadlessMachine::SetDosVersion(std::uint8_t major) { SetDosMajor(major); }
void HeadlessMachine::SetHeapBytes(std::uint32_t bytes) { Memory().ResetHeap(bytes); }

void HeadlessMachine::QueueKeys(const std::string& bytes, std::uint32_t poll) {
  if (poll == 0) {
    PushKeys(bytes);
    return;
  }
  scheduled_.push_back({bytes, false, poll, 0});
}

void HeadlessMachine::QueueKeysAtTime(const std::string& bytes, std::uint32_t ms) {
  scheduled_.push_back({bytes, true, 0, ms});
}

void HeadlessMachine::PressCtrlBreak() { PushCtrlBreak(); }
std::uint32_t HeadlessMachine::KeyTests() const { return keyTests_; }

void HeadlessMachine::SetClock(std::uint32_t ms) { clock_ = ms; }
void HeadlessMachine::SetClockStep(std::uint32_t ms) { clockStep_ = ms; }
std::uint32_t HeadlessMachine::Clock() const { return clock_; }

// The second remainder brings negative times into the day: -1 becomes 86,399,999.
void HeadlessMachine::SetTimeOfDay(std::int32_t ms) { timeOfDay_ = (ms % kDayMs + kDayMs) % kDayMs; }
std::int32_t HeadlessMachine::TimeOfDayMs() const { return timeOfDay_; }

void HeadlessMachine::Advance(std::uint32_t milliseconds) {
  clock_ += milliseconds;
  // The sum is taken in 64 bits because a large step added to the time of day can exceed 32 signed
  // bits.
  timeOfDay_ = static_cast<std::int32_t>((timeOfDay_ + static_cast<std::int64_t>(milliseconds)) % kDayMs);
}

const std::vector<std::string>& HeadlessMachine::ConsoleLines() const { return console_; }

int HeadlessMachine::Run(const std::function<void(Machine&)>& program) {
  ResetTermination();
  ClearFileError();
  // Stays -1 when the program returns without throwing ProgramEnd.
  int code = -1;
  try {
    program(*this);
  } catch (const ProgramEnd& end) {
    code = end.exitCode;
  }
  Files().CloseAll();
  return code;
}

bool HeadlessMachine::GetEnv(std::string_view name, FixedString& value) {
  const auto found = env_.find(name);
  if (found == env_.end()) return false;
  value = FixedString(found->second);
  return true;
}

std::string_view HeadlessMachine::OwnFileName() { return ownFile_; }

void HeadlessMachine::WriteText(std::string_view text) { lineBegun_.append(text); }

void HeadlessMachine::WriteLine(std::string_view text) {
  // append returns lineBegun_ itself and push_back copies it, so clearing it next leaves the
  // stored line whole.
  console_.push_back(lineBegun_.append(text));
  lineBegun_.clear();
}

TimeOfDay HeadlessMachine::GetTime() {
  const std::int32_t now = TimeOfDayMs();
  // 12,345,678 ms gives 3:25:45.67.
  const std::int32_t t = now - now % 10;
  TimeOfDay time;
  time.hours = static_cast<std::uint8_t>(t / 3'600'000);
  time.minutes = static_cast<std::uint8_t>(t / 60'000 % 60);
  time.seconds = static_cast<std::uint8_t>(t / 1000 % 60);
  time.hundredths = static_cast<std::uint8_t>(t / 10 % 100);
  return time;
}

std::uint32_t HeadlessMachine::MillisecondClock() {
  const std::uint32_t now = clock_;
  Advance(clockStep_);
  return now;
}

// Keys due by time during the wait end it when they arrive, as a host's keys do.
void HeadlessMachine::Idle(std::int32_t milliseconds) {
  std::uint32_t step = milliseconds < 1 ? 1 : static_cast<std::uint32_t>(milliseconds);
  for (const ScheduledKeys& keys : scheduled_) {
    // At clock 100, a wait of 50 with keys due at 120 is cut to 20; keys already due are passed
    // over, which also keeps the unsigned difference from wrapping.
    if (keys.byTime && keys.ms > clock_ && keys.ms - clock_ < step) step = keys.ms - clock_;
  }
  Advance(step);
  PumpKeys();
}

bool HeadlessMachine::KeyPressed() {
  // Counted before the callback, so KeyTests() there already includes this test.
  ++keyTests_;
  if (onKeyTest) onKeyTest(*this);
  return EmulatedMachine::KeyPressed();
}

bool HeadlessMachine::Due(const ScheduledKeys& keys) const {
  return keys.byTime ? clock_ >= keys.ms : keyTests_ >= keys.poll;
}

void HeadlessMachine::PumpKeys() {
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (Due(*it)) {
      PushKeys(it->bytes);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
}

// Nobody types while the program waits: the next scheduled keys arrive at once, the clock
// moving to their time when they are due by time.
bool HeadlessMachine::WaitForKey() {
  if (scheduled_.empty()) return false;
  // Takes the first entry queued, not the earliest due, and ignores its poll count; the copy is
  // needed because erase destroys the entry.
  ScheduledKeys next = scheduled_.front();
  scheduled_.erase(scheduled_.begin());
  if (next.byTime && next.ms > clock_) Advance(next.ms - clock_);
  PushKeys(next.bytes);
  return true;
}

void HeadlessMachine::EndProcess(std::uint8_t exitCode) { throw ProgramEnd{exitCode}; }

}  // namespace machine
