// The window that shows the card on Windows: borderless over the whole monitor (Alt+Enter: a
// normal window and back), the picture converted to 32-bit pixels and drawn with StretchDIBits
// at the largest 4:3 rectangle that fits, black bars around it, redrawn on WM_PAINT. Keys come
// from its messages; closing it acts as Esc.
#pragma once

#include <windows.h>

#include <cstdint>

#include "machine/screen/pc_keys.h"
#include "machine/video/video_card.h"

namespace windows {

class GdiWindow {
 public:
  // The window lives as long as the process: its pixel memory goes with the process.
  explicit GdiWindow(const machine::VideoCard& card) : card_(card) {}
  GdiWindow(const GdiWindow&) = delete;
  GdiWindow& operator=(const GdiWindow&) = delete;

  // False when the window cannot be made.
  bool Open();
  bool IsOpen() const { return window_ != nullptr; }
  void Close();
  // Converts the card's visible screen and draws it.
  void Present();
  // Handles the messages waiting, moving their keys into `keys`.
  void Pump(machine::PcKeys& keys);
  // Gives the processor away until `timer` or `wake` is signalled or keys arrive, handling
  // messages as they come (none while the window is closed).
  void Wait(HANDLE timer, HANDLE wake, machine::PcKeys& keys);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Black bars, then the picture in the 4:3 rectangle of the client area.
  void Draw(HDC dc);
  // The window's place: the monitor it is on, or a 4:3 window in its middle.
  RECT Area() const;
  void Place();
  bool Reserve(std::uint32_t pixels);

  const machine::VideoCard& card_;
  HWND window_ = nullptr;
  bool fullScreen_ = true;
  // The picture as the card showed it at the last Present.
  std::uint32_t* pixels_ = nullptr;
  std::uint32_t capacity_ = 0;
  int width_ = 0;
  int height_ = 0;
  machine::PcKeys* keys_ = nullptr;  // where keys go while messages are handled
};

}  // namespace windows
