// The builder program on Windows: the builder's face and the viewer stubs embedded at build time.
#include "anipak_version.h"
#include "builder/builder.h"
#include "builder/embedded_stubs.h"
#include "platform/windows/console.h"
#include "platform/windows/process.h"
#include "platform/windows/windows_builder.h"

int main() {
  windows::StartConsole(windows::ConsoleUse::kBuilder);
  machine::WindowsBuilder builder(windows::CommandLineParameters());
  RunBuilder({builder, builder}, EmbeddedStubs(), kAnipakVersion);
}
