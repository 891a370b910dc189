#include "platform/linux/face/sdl_library.h"

#include <dlfcn.h>

#include <cstring>

namespace machine {

namespace {

#define ANIVU_SDL_NAME(name) #name "\0"
constexpr char kNames[] = ANIVU_SDL_FUNCTIONS(ANIVU_SDL_NAME);
#undef ANIVU_SDL_NAME
constexpr int kFunctionCount = sizeof(SdlLibrary) / sizeof(void*);

constexpr int NameCount() {
  int terminators = 0;
  for (const char c : kNames) terminators += c == '\0' ? 1 : 0;
  return terminators - 1;  // the literal's own terminator follows the last name's
}
static_assert(NameCount() == kFunctionCount, "one name per function pointer");

enum class LoadState { NotTried, Loaded, Failed };
LoadState state = LoadState::NotTried;
SdlLibrary library;

// The library's soname: the binary interface every SDL 2 release keeps.
bool Load() {
  void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) return false;
  void* functions[kFunctionCount];
  const char* name = kNames;
  for (void*& function : functions) {
    char symbol[32] = "SDL_";
    std::strncat(symbol, name, sizeof symbol - 5);
    function = ::dlsym(handle, symbol);
    if (function == nullptr) {
      ::dlclose(handle);
      return false;
    }
    name += std::strlen(name) + 1;
  }
  // A function pointer and an object pointer share their representation on this platform, as
  // dlsym requires.
  std::memcpy(&library, functions, sizeof library);
  return true;
}

}  // namespace

const SdlLibrary* LoadSdl() {
  if (state == LoadState::NotTried) state = Load() ? LoadState::Loaded : LoadState::Failed;
  return state == LoadState::Loaded ? &library : nullptr;
}

}  // namespace machine
