// The viewer's fatal messages: text mode, one "Error: " line, the error exit code.
#include "viewer/shared/messages.h"

#include "viewer/shared/error_exit.h"
#include "viewer/shared/text_mode.h"

// The pieces go straight to the console, so a long name needs no joined buffer; WriteLine comes
// last to end the line.
void WriteErrorLine(machine::Machine& machine, const std::string_view& name, const std::string_view& rest) {
  machine.WriteText("Error: ");
  machine.WriteText(name);
  machine.WriteLine(rest);
}

void FatalError(ViewerContext& ctx, const std::string_view& message, const std::string_view& rest) {
  // Must precede the message: a later mode switch could wipe it off the screen.
  RestoreTextMode(ctx.machine);
  WriteErrorLine(ctx.machine, message, rest);
  ExitWithError(ctx.machine);
}

void BadParameter(ViewerContext& ctx, const FixedString& parameter) {
  // For /Zx the console shows: Error: Bad parameter, "/Zx".
  FixedString message("Bad parameter, \"");
  message.Append(parameter).Append("\".");
  FatalError(ctx, message);
}
