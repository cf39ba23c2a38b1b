#pragma once

#include <cstdio>

// One line of the table bench/run prints after every benchmark's own
// figures: what was measured, the program's figure, and the reference it is
// set beside (an independent tool, the wire time, or nothing).
inline void summaryLine(const char *what, const char *ours, const char *reference = "")
{
    std::printf("SUMMARY|%s|%s|%s\n", what, ours, reference);
}
