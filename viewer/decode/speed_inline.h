// What a build for speed spends on the decoders beside a build for size (-Os, -Oz: the shipped
// viewers). ANIPAK_SPEED_INLINE: a per-packet step always inlined, so that each packet loop holds
// its own copy, where a build for size leaves the choice to the compiler, which keeps one copy
// that the loops call. kBuildForSpeed: true where routines may be copied once per format.
#pragma once

#if defined(__OPTIMIZE_SIZE__)
#define ANIPAK_SPEED_INLINE inline
inline constexpr bool kBuildForSpeed = false;
#else
#define ANIPAK_SPEED_INLINE [[gnu::always_inline]] inline
inline constexpr bool kBuildForSpeed = true;
#endif
