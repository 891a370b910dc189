// The run-time error handler and its class word and message tables: a run-time error during
// playback becomes one line on the text console, and the program ends with the error's number.
#include "viewer/startup/error_handler.h"

#include "common/fixed_string.h"
#include "common/hex.h"

namespace {

struct ErrorText {
  std::uint8_t code;
  const char* message;
};

constexpr ErrorText kMessages[] = {
    {1, "Invalid function."},
    {2, "File not found."},
    {3, "Path not found."},
    {4, "Too many open files."},
    {5, "File access denied."},
    {6, "Invalid file handle."},
    {12, "Invalid file access code."},
    {15, "Invalid drive number."},
    {16, "Cannot remove current directory."},
    {17, "Cannot rename across drives."},
    {18, "No more files."},
    {100, "Disk read error."},
    {101, "Disk write error."},
    {102, "File not assigned."},
    {103, "File not open."},
    {104, "File not open for input."},
    {105, "File not open for output."},
    {106, "Invalid numeric format."},
    {150, "Disk is write-protected."},
    {151, "Bad drive request struct length."},
    {152, "Drive not ready."},
    {154, "CRC error."},
    {156, "Disk seek error."},
    {157, "Unknown media type."},
    {158, "Sector not found."},
    {159, "Printer out of paper."},
    {160, "Device write fault."},
    {161, "Device read fault."},
    {162, "Hardware failure."},
    {200, "Division by zero."},
    {201, "Range check error."},
    {202, "Stack overflow error."},
    {203, "Heap overflow error."},
    {204, "Invalid pointer operation."},
    {205, "Floating point overflow."},
    {206, "Floating point underflow."},
    {207, "Invalid floating point operation."},
    {208, "Overlay manager not installed."},
    {209, "Overlay file read error."},
    {210, "Object not initialized."},
    {211, "Call to abstract method."},
    {212, "Stream registration error."},
    {213, "Collection index out of range."},
    {214, "Collection overflow error."},
    {215, "Arithmetic overflow error."},
    {216, "General protection fault."},
};

// Runs at every end of the program once installed; only a run-time error leaves a location.
void RunErrorHandler(void* context) {
  ViewerContext& ctx = *static_cast<ViewerContext*>(context);
  machine::Machine& m = ctx.machine;
  if (!m.HasErrorLocation()) return;
  const std::uint8_t code = m.ExitCode();
  const machine::ErrorLocation location = m.GetErrorLocation();
  m.TextMode();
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
  for (const ErrorText& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  return "Unknown error.";
}

void InstallRunErrorHandler(ViewerContext& ctx) { ctx.machine.InstallExitHandler(RunErrorHandler, &ctx); }
