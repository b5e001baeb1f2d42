#pragma once
// The speed bounds of the tests are set for the optimised build. Built with
// AddressSanitizer and UndefinedBehaviorSanitizer, or with ThreadSanitizer,
// the same work runs several times slower, so a bound there allows for the
// instrumentation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kBuiltWithSanitizers = true;
#else
inline constexpr bool kBuiltWithSanitizers = false;
#endif

// A time bound in the build at hand.
constexpr double timeBound(double optimised) {
    return kBuiltWithSanitizers ? optimised * 5 : optimised;
}
