// The console of a Windows program. Started from cmd.exe or PowerShell, the program writes its
// lines there and the shell waits for its exit code. Double-clicked, Windows makes a console for
// it alone: that window is hidden at once, and the lines the program writes are shown in a
// message box when it ends, in place of the console nobody would see. So are the lines of a
// program started with no console and no standard output at all.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace windows {

enum class ConsoleUse : std::uint8_t {
  // Lines of a run that ends with exit code 0 (the timer report) are dropped; an error's lines
  // are shown.
  kViewer,
  // Every line is shown: the banner with the syntax text or the file made.
  kBuilder,
};

// Hides a console made for this program alone, chooses where lines go, and installs the handler of Ctrl+C and
// Ctrl+Break. The viewer's handler signals BreakEvent and leaves the rest to the viewer's key
// polling; the builder's ends the process with exit code 255.
void StartConsole(ConsoleUse use);

// Text that begins or continues a line, and a line's last part with its CR LF: on standard
// output, or held for the message box.
void WriteConsoleText(std::string_view text);
void WriteConsoleLine(std::string_view text);

// True once after each Ctrl+C or Ctrl+Break the viewer's handler took.
bool TakeBreak();
// Signalled by a Ctrl+C or Ctrl+Break: it ends the viewer's waits early.
HANDLE BreakEvent();

// Shows the lines held for the message box, if any, then ends the process.
[[noreturn]] void EndConsoleProgram(std::uint8_t exitCode);

}  // namespace windows
