// The viewer on a web page: the web machine under the viewer's run.
#include <emscripten.h>

#include "anipak_version.h"
#include "platform/web/own_file.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_machine.h"
#include "viewer/container/self_location.h"
#include "viewer/run_viewer.h"

namespace {

machine::WebMachine* running = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* anivu_draw() {
  return running != nullptr ? running->Screen().Convert() : nullptr;
}

int main(int argc, char** argv) {
  web::SetOwnFileName(argc > 0 ? argv[0] : "");
  static machine::WebMachine web(argc, argv);
  running = &web;
  if (web::OpenedFileIsNoFlic()) NotAFlic(web, web.OwnFileName());
  RunViewer(web, kAnipakVersion);
}
