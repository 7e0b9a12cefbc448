#pragma once
// With glibc's defaults a large block goes back to the system when it is
// freed, and the next round of a benchmark pays its page faults again. Which
// reader pays them then depends on the order the rounds run in and on what
// ran before: pugixml's 20 MB read took from 20 to 90 ms in one binary.
// Keeping freed memory in the process measures every reader at its best.

#include <malloc.h>

inline void keepFreedMemoryWarm()
{
    // 32 MB is the highest threshold glibc takes; the benchmarks' largest
    // block (a copy of the file) is below it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
