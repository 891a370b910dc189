// The builder program on Linux: the builder's face and the viewer stubs embedded at build time.
#include "anipak_version.h"
#include "builder/builder.h"
#include "builder/embedded_stubs.h"
#include "platform/linux/face/linux_builder.h"

int main(int argc, char** argv) {
  machine::LinuxBuilder builder(argc, argv);
  RunBuilder({builder, builder}, EmbeddedStubs(), kAnipakVersion);
}
