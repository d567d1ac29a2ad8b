// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace soldaon {

// A byte buffer for one operation: inline for a few entries' worth, otherwise allocated with
// new (std::nothrow), so that a failed allocation shows as ok() == false instead of an
// exception. Owns its bytes; not copyable.
class WorkBuffer {
  public:
    static constexpr size_t kInline = 256;

    explicit WorkBuffer(size_t size) : size_(size) {
        if (size > kInline) heap_ = new (std::nothrow) uint8_t[size];
    }
    ~WorkBuffer() { delete[] heap_; }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    bool ok() const { return size_ <= kInline || heap_ != nullptr; }
    uint8_t* data() { return size_ <= kInline ? inline_ : heap_; }
    size_t size() const { return size_; }

  private:
    size_t size_;
    uint8_t* heap_ = nullptr;
    uint8_t inline_[kInline] = {};
};

}  // namespace soldaon
