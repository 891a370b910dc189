// The viewer program on DOS: the real machine under the viewer's run.
#include "anipak_version.h"
#include "platform/dos/face/dos_machine.h"
#include "platform/dos/runtime/start.h"
#include "viewer/run_viewer.h"

int DosMain() {
  static dos::DosMachine machine;
  RunViewer(machine, kAnipakVersion);
}
