// The viewer's fatal messages: text mode, one "Error: " line, exit code 1.
#include "viewer/startup/messages.h"

void FatalError(ViewerContext& ctx, std::string_view message) {
  ctx.machine.TextMode();
  FixedString line("Error: ");
  line.Append(message);
  ctx.machine.WriteLine(line);
  ctx.machine.Halt(1);
}

void BadParameter(ViewerContext& ctx, const FixedString& parameter) {
  FixedString message("Bad parameter, \"");
  message.Append(parameter).Append("\".");
  FatalError(ctx, message);
}
