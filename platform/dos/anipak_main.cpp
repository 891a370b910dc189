// The builder program on DOS: the real DOS under the builder, with the DOS viewer embedded.
#include "builder/builder.h"
#include "builder/embedded_stubs.h"
#include "platform/dos/face/dos_builder.h"
#include "platform/dos/runtime/start.h"

int DosMain() {
  static dos::DosBuilder builder;
  RunBuilder({builder, builder}, EmbeddedStubs());
}
