// The animation outputs of a build without their libraries (the Windows build): none is offered.
#include "tools/flicexport/animation_output.h"
#include "tools/outputs/error.h"

namespace flicexport {

bool CanWrite(AnimationFormat) { return false; }

void ExportAnimation(const std::vector<std::uint8_t>&, const AnimationRequest& request,
                     const std::function<void(const std::string&)>&) {
  throw outputs::Error(request.output + ": this build writes no animations; use --raw or --native");
}

}  // namespace flicexport
