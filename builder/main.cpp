// The builder program on Linux: the host machine and the embedded viewer image.
#include "builder/builder.h"
#include "builder/embedded_viewer.h"
#include "common/little_endian.h"
#include "machine/host/host_machine.h"

int main(int argc, char** argv) {
  machine::HostMachine host(argc, argv);
  RunBuilder(host, kEmbeddedViewer + 4, LoadU32(kEmbeddedViewer));
}
