// The viewer's machine on the real DOS and BIOS: the environment and the own file from the PSP,
// keys through INT 16h, text mode and the video BIOS through INT 10h, window A as the real
// segment A000h, and the frame wait as a halt until the next interrupt.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.h"
#include "platform/dos/face/real_dos.h"

namespace dos {

class DosMachine : public RealDos<machine::Machine> {
 public:
  // Starts the millisecond timer.
  DosMachine();

  bool GetEnv(std::string_view name, FixedString& value) override;
  // The full path DOS 3+ stores behind the environment; without it, the CMDLINE variable's first
  // word, upper-cased, with ".EXE" when it names no extension.
  // DOS paths are short: the CMDLINE form is kept in a string.
  std::string_view OwnFileName() override;
  void WriteText(std::string_view text) override;

  std::uint32_t FarAddress(const void* pointer) override;
  const std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) override;

  // True while a key or a Ctrl-Break waits.
  bool KeyPressed() override;
  // After a Ctrl-Break the program ends with 255, in text mode.
  std::uint8_t ReadKey() override;
  // Looks at the BIOS keyboard buffer and the Ctrl-Break flag, and leaves both as they are.
  bool KeyOrBreakWaiting(std::string_view characters) override;
  void TextMode() override;
  // The timer's count since the machine was made: a millisecond per interrupt.
  std::uint32_t MillisecondClock() override;
  // Halts until the next interrupt, a millisecond away at the latest.
  void Idle(std::int32_t milliseconds) override;

  void VideoBios(machine::VideoRegs& regs, std::uint8_t* buffer) override;
  std::uint8_t* WindowA() override;
  // The real card shows what is written at once.
  void Present() override {}

 protected:
  FixedString ProgramName() override { return OwnFileName(); }

 private:
  FixedString commandName_;  // the own file named by CMDLINE
  std::uint8_t pendingScan_ = 0;
  bool scanPending_ = false;
};

}  // namespace dos
