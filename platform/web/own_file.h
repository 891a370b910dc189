// The page's file as the viewer's own file. A self-viewing program (its trailer points at a FLIC
// header inside it) is taken as it is; any other file is taken as a FLIC and shown to the viewer
// behind a stand-in for the viewer's bytes with the trailer after it, as a program would carry it.
#pragma once

#include <cstdint>
#include <string_view>

namespace web {

// The name the own file opens by (the page's own name, or the name of the file opened on the
// viewer page); the page's file is measured here, once for the run. The page keeps the name for
// as long as the run lasts.
void SetOwnFileName(const char* name);
bool IsOwnFile(std::string_view name);
// The file opened on the viewer page is neither a self-viewing program nor a FLIC, by the test
// "anivu FILE" makes; an animation of the page itself is played as a program's is, untested.
bool OpenedFileIsNoFlic();

// The own file's size and bytes, as the viewer reads them.
std::uint32_t OwnFileSize();
// Up to `count` bytes at `position` into `out`; the number delivered (0 past the end).
std::uint32_t ReadOwnFile(std::uint32_t position, std::uint8_t* out, std::uint32_t count);

}  // namespace web
