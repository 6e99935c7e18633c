// The process's resident set, read from /proc: what the benchmarks report as memory.
#pragma once

#include <unistd.h>

#include <fstream>

namespace QEL::bench {

inline long residentKilobytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace QEL::bench
