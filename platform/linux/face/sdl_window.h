// The SDL2 window that shows the card: borderless full screen on the desktop (or a window),
// the picture scaled to 4:3 with nearest-neighbour pixels and black bars, one streaming texture.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/linux/face/host_screen.h"
#include "platform/linux/face/sdl_library.h"

namespace machine {

class WindowScreen final : public HostScreen {
 public:
  // Null when SDL cannot be loaded, cannot start its video or make the window.
  static std::unique_ptr<WindowScreen> Open(const VideoCard& card, bool windowed, const char* title);
  ~WindowScreen() override;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  void Present() override;
  int RefreshRate() override;
  void Pump(PcKeys& keys) override;
  void Wait(std::int64_t untilUs, PcKeys& keys) override;

 private:
  WindowScreen(const SdlLibrary& sdl, const VideoCard& card) : sdl_(sdl), card_(card) {}
  bool Create(bool windowed, const char* title);
  // Where the window goes on `display`: all of it, or a 4:3 window in its middle.
  SDL_Rect WindowArea(int display) const;
  // Moves the window to its area after a change between full screen and windowed.
  void Place();
  // The texture, made anew when the screen's size changed; false when SDL refuses it.
  bool TextureFor(int width, int height);
  // Black, then the texture in the 4:3 rectangle of the window.
  void Show();
  void Handle(const SDL_Event& event, PcKeys& keys);
  void ToggleFullScreen();

  const SdlLibrary& sdl_;
  const VideoCard& card_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool fullScreen_ = true;
};

}  // namespace machine
