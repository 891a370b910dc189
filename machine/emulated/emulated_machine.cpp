/*
 * Joins the heap, the video card and a keyboard ring into the machine a program runs on. Keys
 * enter through the Push methods, usually while PumpKeys runs, and leave through ReadKey; a
 * Ctrl-Break is a flag beside the ring and counts as a waiting key. Calls that may switch the
 * video mode compare the mode number before and after, so that the face hears of real changes
 * only.
 */
#include "machine/emulated/emulated_machine.h"

namespace machine {

// The card is given memory_, which therefore has to stay declared before card_ in the class.
EmulatedMachine::EmulatedMachine(const CardConfig& card) : card_(card, memory_) {}

void EmulatedMachine::Reset() {
  Files().CloseAll();
  ClearFileError();
  ResetTermination();
  memory_.ResetHeap(memory_.HeapBytes());
  card_.Reset();
  keyHead_ = 0;
  keyCount_ = 0;
  ctrlBreak_ = false;
}

void* EmulatedMachine::Allocate(std::uint32_t bytes) { return memory_.Allocate(bytes); }

void EmulatedMachine::Free(void* block) {
  if (!memory_.Free(block)) RunError(kInvalidPointer);
}

std::uint32_t EmulatedMachine::FarAddress(const void* pointer) { return memory_.FarAddress(pointer); }

const std::uint8_t* EmulatedMachine::ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) {
  return memory_.ResolveFar(farPointer, bytes);
}

void EmulatedMachine::PushKey(std::uint8_t key) {
  if (keyCount_ == kKeyQueueSize) return;
  // The ring wraps: with keyHead_ 1020 and 10 keys waiting, the new key goes to 1030 % 1024 = 6.
  keys_[(keyHead_ + keyCount_) % kKeyQueueSize] = key;
  ++keyCount_;
}

void EmulatedMachine::PushKeys(std::string_view keys) {
  for (char key : keys) PushKey(static_cast<std::uint8_t>(key));
}

void EmulatedMachine::PushExtendedKey(std::uint8_t scanCode) {
  PushKey(0);
  PushKey(scanCode);
}

bool EmulatedMachine::KeyPressed() {
  PumpKeys();
  return KeyQueued();
}

// An extended key is 0 and its scan code: the scan code is not a character of its own.
bool EmulatedMachine::KeyOrBreakWaiting(std::string_view characters) {
  PumpKeys();
  if (ctrlBreak_) return true;
  for (std::uint32_t i = 0; i < keyCount_; ++i) {
    const std::uint8_t key = keys_[(keyHead_ + i) % kKeyQueueSize];
    if (key == 0) {
      // For 0 followed by 75, the 75 is skipped and does not match 'K', whose code is also 75.
      ++i;
    } else {
      for (char c : characters) {
        if (static_cast<std::uint8_t>(c) == key) return true;
      }
    }
  }
  return false;
}

std::uint8_t EmulatedMachine::ReadKey() {
  PumpKeys();
  while (!KeyQueued()) {
    if (!WaitForKey()) return 0;
    PumpKeys();
  }
  if (ctrlBreak_) {
    // Cleared before Halt, so an exit handler that reads a key does not meet the same break again.
    ctrlBreak_ = false;
    Halt(255);
  }
  const std::uint8_t key = keys_[keyHead_];
  keyHead_ = (keyHead_ + 1) % kKeyQueueSize;
  --keyCount_;
  return key;
}

void EmulatedMachine::TextMode() {
  const std::uint16_t before = card_.ModeNumber();
  card_.SetTextMode();
  if (card_.ModeNumber() != before) ScreenModeChanged();
}

void EmulatedMachine::VideoBios(VideoRegs& regs, std::uint8_t* buffer) {
  const std::uint16_t before = card_.ModeNumber();
  card_.Call(regs, buffer);
  if (card_.ModeNumber() != before) ScreenModeChanged();
}

std::uint8_t* EmulatedMachine::WindowA() { return card_.WindowA(); }

}  // namespace machine
