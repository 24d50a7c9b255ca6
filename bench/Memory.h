#pragma once

#include <cstdio>
#include <cstring>

// The process's resident memory as Linux counts it, in megabytes.
namespace Memory {

inline double statusMb(const char *key)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
            std::sscanf(line + keyLength + 1, "%lf", &kb);
    std::fclose(f);
    return kb / 1024;
}

inline double currentMb() { return statusMb("VmRSS"); }
inline double peakMb() { return statusMb("VmHWM"); }

// Lets the peak start again from the current size, so that one piece of work is measured
// apart from the set-up before it.
inline void resetPeak()
{
    if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

} // namespace Memory
