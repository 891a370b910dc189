// The builder program on Linux: the host machine and the embedded viewers.
#include "builder/builder.h"
#include "builder/embedded_viewer.h"
#include "common/little_endian.h"
#include "machine/host/host_machine.h"

namespace {

EmbeddedViewer Embedded(const std::uint8_t* stored) { return {stored + 4, LoadU32(stored)}; }

}  // namespace

int main(int argc, char** argv) {
  machine::HostMachine host(argc, argv);
  const Target targets[] = {
      {"linux", Embedded(kEmbeddedViewer), Packing::Program, "EXE"},
      {"web", Embedded(kEmbeddedWebPage), Packing::Page, "HTML"},
  };
  RunBuilder(host, targets);
}
