#pragma once
// How long a test waits for something that takes ms in a plain build.
// VELORIN_TEST_TIME_FACTOR stretches every such wait for a slower build, as
// the sanitizers make one.
int TestWait(int ms);
// Whether that factor stretches the waits: a build slowed several times over,
// where a figure that measures speed is no longer the program's.
inline bool SlowedBuild() {
    return TestWait(1000) > 1000;
}

// Whether the address sanitizer is built in. Every allocation costs many
// times as much there, so a test of many random rounds runs a share of them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif
