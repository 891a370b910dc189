// Inlining of the decoders' per-packet steps: always inlined in a build for speed, so each packet
// loop holds its own copy; a build for size (-Os, -Oz: the shipped viewers) leaves the choice to
// the compiler, which keeps one copy that the loops call.
#pragma once

#if defined(__OPTIMIZE_SIZE__)
#define ANIPAK_SPEED_INLINE inline
#else
#define ANIPAK_SPEED_INLINE [[gnu::always_inline]] inline
#endif
