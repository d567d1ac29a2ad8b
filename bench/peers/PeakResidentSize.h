// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstring>

namespace soldaon::bench {

// The peak resident size of this process so far, in KB (VmHWM of /proc/self/status), or -1.
// Unlike getrusage, it counts only this program's own memory: a process started with vfork
// and exec (posix_spawn) would otherwise report its parent's peak as well.
inline long PeakResidentKb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// The line the drivers end with, which ChildProcess reads as the child's peak.
inline void PrintPeakResident() {
    std::printf("peak_rss_kb %ld\n", PeakResidentKb());
    std::fflush(stdout);
}

}  // namespace soldaon::bench
