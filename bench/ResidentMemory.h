// The process's resident set, read from /proc: what the benchmarks report as memory.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace QEL::bench {

inline long residentKilobytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the process's allocations hold at the moment, beside what the allocator has kept
// mapped for them: resident memory that grows while this stays put is the allocator's or
// a driver's high-water mark, not memory the program holds on to.
inline long heapInUseKilobytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

}  // namespace QEL::bench
