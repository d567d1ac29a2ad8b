// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace soldaon {

// How SortEntries sorts an index file of a given length and entry size, within the work
// budget of kWorkBytes: B = (⌊kWorkBytes ÷ E⌋ − 1) × E bytes of work buffer; a file shorter
// than B is sorted in memory, a longer one in runs of R = B ÷ E entries (M = ⌊N ÷ R⌋ + 1 of
// them, the last one empty when R divides N) merged through the work file.
struct SortPlan {
    static constexpr int32_t kWorkBytes = 1024000;

    int32_t entryCount = 0;   // N, whole entries in the file
    int32_t bufferBytes = 0;  // B
    int32_t runEntries = 0;   // R
    int32_t runCount = 0;     // M (meaningful when !inMemory)
    bool inMemory = true;

    static SortPlan For(int64_t fileLength, int32_t entrySize) {
        SortPlan p;
        if (entrySize <= 0 || fileLength < 0) return p;
        p.entryCount = static_cast<int32_t>(fileLength / entrySize);
        p.bufferBytes = (kWorkBytes / entrySize - 1) * entrySize;
        p.runEntries = p.bufferBytes / entrySize;
        p.inMemory = fileLength < p.bufferBytes;
        p.runCount = p.runEntries > 0 ? p.entryCount / p.runEntries + 1 : 0;
        return p;
    }
};

}  // namespace soldaon
