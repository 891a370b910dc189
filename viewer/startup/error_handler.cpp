// The run-time error handler and its class word and message tables: a run-time error during
// playback becomes one line on the text console, and the program ends with the error's number.
#include "viewer/startup/error_handler.h"

#include <cstring>

#include "common/fixed_string.h"
#include "common/hex.h"
#include "viewer/shared/text_mode.h"

namespace {

// Each message follows the byte of its code and ends with a 0 byte; a 0 code ends the table.
// Packed in one string, the table takes no pointer per message.
// clang-format off
constexpr char kMessages[] =
    "\x01" "Invalid function.\0"  // 1
    "\x02" "File not found.\0"  // 2
    "\x03" "Path not found.\0"  // 3
    "\x04" "Too many open files.\0"  // 4
    "\x05" "File access denied.\0"  // 5
    "\x06" "Invalid file handle.\0"  // 6
    "\x0C" "Invalid file access code.\0"  // 12
    "\x0F" "Invalid drive number.\0"  // 15
    "\x10" "Cannot remove current directory.\0"  // 16
    "\x11" "Cannot rename across drives.\0"  // 17
    "\x12" "No more files.\0"  // 18
    "\x64" "Disk read error.\0"  // 100
    "\x65" "Disk write error.\0"  // 101
    "\x66" "File not assigned.\0"  // 102
    "\x67" "File not open.\0"  // 103
    "\x68" "File not open for input.\0"  // 104
    "\x69" "File not open for output.\0"  // 105
    "\x6A" "Invalid numeric format.\0"  // 106
    "\x96" "Disk is write-protected.\0"  // 150
    "\x97" "Bad drive request struct length.\0"  // 151
    "\x98" "Drive not ready.\0"  // 152
    "\x9A" "CRC error.\0"  // 154
    "\x9C" "Disk seek error.\0"  // 156
    "\x9D" "Unknown media type.\0"  // 157
    "\x9E" "Sector not found.\0"  // 158
    "\x9F" "Printer out of paper.\0"  // 159
    "\xA0" "Device write fault.\0"  // 160
    "\xA1" "Device read fault.\0"  // 161
    "\xA2" "Hardware failure.\0"  // 162
    "\xC8" "Division by zero.\0"  // 200
    "\xC9" "Range check error.\0"  // 201
    "\xCA" "Stack overflow error.\0"  // 202
    "\xCB" "Heap overflow error.\0"  // 203
    "\xCC" "Invalid pointer operation.\0"  // 204
    "\xCD" "Floating point overflow.\0"  // 205
    "\xCE" "Floating point underflow.\0"  // 206
    "\xCF" "Invalid floating point operation.\0"  // 207
    "\xD0" "Overlay manager not installed.\0"  // 208
    "\xD1" "Overlay file read error.\0"  // 209
    "\xD2" "Object not initialized.\0"  // 210
    "\xD3" "Call to abstract method.\0"  // 211
    "\xD4" "Stream registration error.\0"  // 212
    "\xD5" "Collection index out of range.\0"  // 213
    "\xD6" "Collection overflow error.\0"  // 214
    "\xD7" "Arithmetic overflow error.\0"  // 215
    "\xD8" "General protection fault.\0";  // 216
// clang-format on

// Runs at every end of the program once installed; only a run-time error leaves a location.
void RunErrorHandler(void* context) {
  ViewerContext& ctx = *static_cast<ViewerContext*>(context);
  machine::Machine& m = ctx.machine;
  if (!m.HasErrorLocation()) return;
  const std::uint8_t code = m.ExitCode();
  const machine::ErrorLocation location = m.GetErrorLocation();
  RestoreTextMode(m);
  FixedString line(ErrorClassWord(code));
  line.Append(" error ").AppendDecimal(code).Append(" at ");
  line.Append(HexWord(location.segment)).Append(":").Append(HexWord(location.offset));
  line.Append(", ").Append(ErrorMessage(code));
  m.WriteLine(line);
  // Ending here clears the location, so the run-time's default report does not follow.
  m.Halt(code);
}

}  // namespace

// Code 0 never comes with a location; it counts with the operating system's numbers.
const char* ErrorClassWord(std::uint8_t code) {
  if (code < 100) return "DOS";
  if (code < 150) return "I/O";
  if (code < 200) return "Critical";
  return "Fatal";
}

const char* ErrorMessage(std::uint8_t code) {
  for (const char* entry = kMessages; *entry != '\0'; entry += std::strlen(entry) + 1) {
    if (static_cast<std::uint8_t>(entry[0]) == code) return entry + 1;
  }
  return "Unknown error.";
}

void InstallRunErrorHandler(ViewerContext& ctx) { ctx.machine.InstallExitHandler(RunErrorHandler, &ctx); }
