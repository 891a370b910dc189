// SDL2, loaded when the first window is to be opened rather than linked: a program started where
// there is no graphical display, or no SDL2 installed, never loads it and plays in the terminal.
#pragma once

#include <SDL.h>

namespace machine {

// The SDL functions the window uses, without their SDL_ prefix.
// clang-format off
#define ANIVU_SDL_FUNCTIONS(X) \
  X(SetHint) X(WasInit) X(InitSubSystem) X(CreateWindow) X(CreateRenderer) X(ShowWindow) \
  X(ShowCursor) X(StopTextInput) X(GetDisplayBounds) X(GetWindowDisplayIndex) \
  X(SetWindowFullscreen) X(SetWindowBordered) X(SetWindowSize) X(SetWindowPosition) \
  X(DestroyTexture) X(DestroyRenderer) X(DestroyWindow) X(CreateTexture) X(LockTexture) \
  X(UnlockTexture) X(GetRendererOutputSize) X(SetRenderDrawColor) X(RenderClear) X(RenderCopy) \
  X(RenderPresent) X(PollEvent) X(WaitEventTimeout) X(GetCurrentVideoDriver) X(GetCurrentDisplayMode)
// clang-format on

struct SdlLibrary {
#define ANIVU_SDL_POINTER(name) decltype(&::SDL_##name) name;
  ANIVU_SDL_FUNCTIONS(ANIVU_SDL_POINTER)
#undef ANIVU_SDL_POINTER
};

// The loaded library, loaded on the first call; null when it cannot be loaded or lacks one of
// the functions (and then on every later call too).
const SdlLibrary* LoadSdl();

}  // namespace machine
