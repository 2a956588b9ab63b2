#pragma once

#include <cstdio>
#include <cstdlib>

/// A fuzz target's oracle did not hold: says which, and ends the run so the input is kept.
[[noreturn]] inline void fail(const char *why)
{
    std::fprintf(stderr, "oracle: %s\n", why);
    std::abort();
}
