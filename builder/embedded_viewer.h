// The viewers generated into the builder at build time, each as its length (a 4-byte little-endian
// value) followed by its bytes: the stripped Linux viewer, and the web page with its markers (length
// 0 where the web target is not built).
#pragma once

#include <cstdint>

extern const std::uint8_t kEmbeddedViewer[];
extern const std::uint8_t kEmbeddedWebPage[];
