// What the page's script offers the web face (platform/web/bridge.js), and what the face
// offers the page.
#pragma once

#include <cstdint>

extern "C" {
// The screen enters a graphics mode of this size: the canvas takes it.
void anivu_screen(std::uint32_t width, std::uint32_t height);
// A new frame is complete: the page draws it at its next animation frame (anivu_draw).
void anivu_frame_ready();
// The picture as it is now goes onto the canvas at once and stays there.
void anivu_frame_final();
void anivu_write_line(const char* text, std::uint32_t length);
// The next key pressed on the page: its name (KeyboardEvent.key) into `name`, the length
// returned with Ctrl in bit 8, Alt in bit 9 and Shift in bit 10; -1 when none is waiting.
std::int32_t anivu_next_key(char* name, std::uint32_t capacity);
// Milliseconds since the local midnight, with fractions.
double anivu_local_ms();
// The bytes the page opened: the animation or a self-viewing program.
std::uint32_t anivu_file_size();
void anivu_file_read(std::uint8_t* destination, std::uint32_t offset, std::uint32_t count);
// True when the bytes are a file opened on the viewer page, not the page's own animation.
bool anivu_file_opened();
// The run has ended with this exit code.
void anivu_ended(std::uint32_t exitCode);

// The picture converted to RGBA for the canvas (anivu_screen's size); null when no graphics
// mode is set.
const std::uint8_t* anivu_draw();
}
