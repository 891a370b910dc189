// What every emulating face of the viewer's machine shares: the emulated DOS (parameters,
// version and country information, files, termination), real-mode memory and its heap, the video
// card and the keyboard queue. A face adds the environment, the console, the clock, its own file
// name, the key source, showing the screen and the way the process ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/dos/dos_services.h"
#include "machine/dos/real_mode_memory.h"
#include "machine/machine.h"
#include "machine/video/card_config.h"
#include "machine/video/video_card.h"

namespace machine {

class EmulatedMachine : public DosServices<Machine> {
 public:
  explicit EmulatedMachine(const CardConfig& card);

  VideoCard& Card() { return card_; }
  // Back to the state of a new machine of the same card and heap size, for the next program:
  // no files open, no keys waiting, memory and the card as new. Costs what the last program
  // touched, not the machine's size.
  void Reset();
  RealModeMemory& Memory() { return memory_; }

  void* Allocate(std::uint32_t bytes) override;
  // Freeing a pointer the heap never handed out is run-time error 204.
  void Free(void* block) override;
  std::uint32_t FarAddress(const void* pointer) override;
  const std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) override;

  // True while a key or a Ctrl-Break waits.
  bool KeyPressed() override;
  bool KeyOrBreakWaiting(std::string_view characters) override;
  // Waits for a key when none is queued; after a Ctrl-Break the program ends with 255.
  std::uint8_t ReadKey() override;
  // Both tell the face when the screen's mode changes.
  void TextMode() override;
  void VideoBios(VideoRegs& regs, std::uint8_t* buffer) override;
  std::uint8_t* WindowA() override;

 protected:
  std::string_view ProgramName() override { return OwnFileName(); }
  // The face's key source: moves keys that arrived meanwhile into the queue. Called by KeyPressed,
  // ReadKey and Idle.
  virtual void PumpKeys() {}
  // Called by ReadKey while the queue is empty: waits a little for keys to arrive. False when none
  // can ever arrive (ReadKey then returns 0).
  virtual bool WaitForKey() = 0;
  // The card has entered another mode (text, or a graphics mode): the face opens, resizes or
  // closes what shows it.
  virtual void ScreenModeChanged() {}

  // A key that finds the queue full is dropped, as the BIOS drops it.
  void PushKey(std::uint8_t key);
  void PushKeys(std::string_view keys);
  void PushExtendedKey(std::uint8_t scanCode);
  void PushCtrlBreak() { ctrlBreak_ = true; }
  bool KeyQueued() const { return ctrlBreak_ || keyCount_ > 0; }

 private:
  RealModeMemory memory_;
  VideoCard card_;

  // The keyboard queue: a ring of keyCount_ keys from keyHead_ on.
  static constexpr std::uint32_t kKeyQueueSize = 1024;
  std::uint8_t keys_[kKeyQueueSize] = {};
  std::uint32_t keyHead_ = 0;
  std::uint32_t keyCount_ = 0;
  bool ctrlBreak_ = false;
};

}  // namespace machine
