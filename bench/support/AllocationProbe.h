// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace soldaon::bench {

// Watches the program's heap: every operator new and delete of the benchmark programs goes
// through replacements that count bytes (by malloc_usable_size) while a probe is active.
//
// A probe covers one stretch of work. It reports the largest single allocation made during
// it (a work buffer, a file buffer) and the peak of heap bytes held beyond what was held when
// it started. Probes do not nest; only the benchmark thread allocates while one is active.
class AllocationProbe {
  public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t LargestAllocation() const;
    size_t PeakHeapGrowth() const;
};

}  // namespace soldaon::bench
