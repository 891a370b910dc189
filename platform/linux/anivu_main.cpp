// The viewer program on Linux: the host machine under the viewer's run.
#include "anipak_version.h"
#include "platform/linux/face/host_machine.h"
#include "viewer/run_viewer.h"

int main(int argc, char** argv) {
  machine::HostMachine host(argc, argv);
  RunViewer(host, kAnipakVersion);
}
