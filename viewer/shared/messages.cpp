// The viewer's fatal messages: text mode, one "Error: " line, the error exit code.
#include "viewer/shared/messages.h"

#include "viewer/shared/error_exit.h"

void FatalError(ViewerContext& ctx, std::string_view message) {
  ctx.machine.TextMode();
  FixedString line("Error: ");
  line.Append(message);
  ctx.machine.WriteLine(line);
  ExitWithError(ctx.machine);
}

void BadParameter(ViewerContext& ctx, const FixedString& parameter) {
  FixedString message("Bad parameter, \"");
  message.Append(parameter).Append("\".");
  FatalError(ctx, message);
}
