// The viewer's machine: the services of every program, plus the environment, its own file, far
// addresses, the keyboard, the text mode, the millisecond clock, waiting, the video BIOS and the
// screen. The emulating faces (Linux, Windows, the web, the headless test machine) and the DOS
// face implement it.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/fixed_string.h"
#include "machine/services.h"

namespace machine {

// Registers of an interrupt 10h call; `ax` carries the status back.
struct VideoRegs {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
};

class Machine : public Services {
 public:
  // --- Environment ------------------------------------------------------------------------
  // False when the variable is not set.
  virtual bool GetEnv(std::string_view name, FixedString& value) = 0;
  // The running program's own file (Linux: the executable the process was started from), as
  // long as the host's path is: the face keeps the text for as long as the program runs.
  virtual std::string_view OwnFileName() = 0;

  // --- Console -------------------------------------------------------------------------------
  // Text that begins or continues a line; the next WriteLine ends it. A line that names the own
  // file is written in parts, so that it holds the whole name.
  virtual void WriteText(std::string_view text) = 0;

  // --- Far addresses of heap bytes ----------------------------------------------------------
  // Real-mode far pointer (segment << 16 | offset) of a heap byte, and back. Resolve returns
  // null unless all `bytes` bytes lie in the machine's memory.
  virtual std::uint32_t FarAddress(const void* pointer) = 0;
  virtual const std::uint8_t* ResolveFar(std::uint32_t farPointer, std::uint32_t bytes) = 0;

  // --- Keyboard and text mode ---------------------------------------------------------------
  virtual bool KeyPressed() = 0;
  // Extended keys arrive as 0 then the scan code. Ends the program with 255 after Ctrl-Break.
  virtual std::uint8_t ReadKey() = 0;
  // The console's text-mode operation (mode 3, 80x25 colour).
  virtual void TextMode() = 0;

  // True while one of `characters` (plain keys, not extended ones) or a Ctrl-Break waits in the
  // keyboard queue, which is left as it is. A face whose Idle returns within a few milliseconds
  // may keep this answer.
  virtual bool KeyOrBreakWaiting(std::string_view characters) {
    (void)characters;
    return false;
  }

  // --- Clock ----------------------------------------------------------------------------------
  // Milliseconds since the program started, from a clock that advances every millisecond and
  // never runs backwards, whatever happens to the time of day; wraps at 2^32.
  virtual std::uint32_t MillisecondClock() = 0;

  // --- Waiting --------------------------------------------------------------------------------
  // Gives the processor away for about `milliseconds` while a wait runs; keys and window
  // events arriving meanwhile are queued. Returns early when a key, a Ctrl-Break or a signal
  // arrives.
  virtual void Idle(std::int32_t milliseconds) = 0;

  // --- Video BIOS and the screen --------------------------------------------------------------
  // Interrupt 10h: AX = 0013h, 1012h (ES:DX = buffer), 4F00h/4F01h (ES:DI = buffer), 4F02h, 4F05h.
  virtual void VideoBios(VideoRegs& regs, std::uint8_t* buffer) = 0;
  // The 65,536 bytes of the video memory window at segment A000h, as currently positioned.
  virtual std::uint8_t* WindowA() = 0;
  // A frame is complete: called once at each frame end, before the wait. A real card shows what
  // is written at once; an emulating face shows the emulated screen from here.
  virtual void Present() = 0;
};

}  // namespace machine
