// The viewer's run: case map, options, the three playback buffers, PlayFlic, the end.
#include "viewer/run_viewer.h"

#include "viewer/container/frame_loop.h"
#include "viewer/container/self_location.h"
#include "viewer/help.h"
#include "viewer/records/context.h"
#include "viewer/shared/playback_buffers.h"
#include "viewer/startup/options.h"

// The processor test of a DOS build has no counterpart here: every host processor is 32-bit.
// The console is the machine's, ready before the program starts.
void RunViewer(machine::Machine& machine) {
  ViewerContext ctx(machine);
  ctx.caseMap = SetUpCaseMap(machine);
  ctx.settings = PlaybackSettings{};
  ApplyOptions(ctx, TakeFlicName(ctx));
  if (ctx.settings.HelpAsked) {
    WriteHelp(machine);
    machine.Halt(0);
  }

  AllocatePlaybackBuffers(ctx);
  PlayFlic(ctx);
  FreePlaybackBuffers(ctx);
  machine.Halt(0);
}
