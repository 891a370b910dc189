// The viewer program on Windows. It starts without the C runtime: this is the entry point the
// linker names, and the Windows face under the viewer's run is all it sets up.
#include <new>

#include "anipak_version.h"
#include "platform/windows/console.h"
#include "platform/windows/process.h"
#include "platform/windows/windows_machine.h"
#include "viewer/run_viewer.h"

namespace {

// The machine holds the DOS files' read cache and its tables: static storage, not the stack.
alignas(machine::WindowsMachine) unsigned char machineStorage[sizeof(machine::WindowsMachine)];

}  // namespace

extern "C" [[noreturn]] void ViewerStart() {
  windows::StartConsole(windows::ConsoleUse::kViewer);
  auto* host = new (machineStorage) machine::WindowsMachine(windows::CommandLineParameters());
  RunViewer(*host, kAnipakVersion);
}
