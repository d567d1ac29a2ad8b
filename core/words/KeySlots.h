// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace soldaon {

// Places for keys of kBytes bytes each, addressed by a hash of the bytes and found by linear
// probing. A slot holds a number the owner chose for the key (an index into its own list of
// keys), or kEmpty; the owner keeps the keys, and tells the table where a number's key lies.
// Made with room for at least twice the most keys it is made for, so that probing stays short
// and always meets an empty slot. Nothing is ever removed.
template <size_t kBytes>
class KeySlots {
  public:
    static constexpr size_t kEmpty = std::numeric_limits<size_t>::max();

    explicit KeySlots(size_t most) {
        size_t size = 16;
        while (size < 2 * most) size *= 2;
        slots_.assign(size, kEmpty);
    }

    // The slot of key: the one whose number's key (keyOf(number), kBytes bytes) equals it, or
    // the empty one where it goes. The owner may write a number into an empty one.
    template <typename KeyOf>
    size_t& Slot(const uint8_t* key, KeyOf keyOf) {
        const size_t mask = slots_.size() - 1;
        for (size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            size_t& slot = slots_[at];
            if (slot == kEmpty || std::memcmp(keyOf(slot), key, kBytes) == 0) return slot;
        }
    }

  private:
    static size_t Hash(const uint8_t* key) {
        uint64_t h = 14695981039346656037u;  // FNV-1a
        for (size_t i = 0; i < kBytes; ++i) h = (h ^ key[i]) * 1099511628211u;
        return static_cast<size_t>(h ^ (h >> 32));
    }

    std::vector<size_t> slots_;
};

}  // namespace soldaon
