// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Reading a fuzzer's input as a stream of small values. Past the end every read gives zeros
// (and empty texts), so a short input is a valid input.
namespace soldaon::fuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    size_t left() const { return size_ - at_; }

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() {
        uint16_t low = Byte();
        return static_cast<uint16_t>(low | (Byte() << 8));
    }
    uint32_t U32() {
        uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    // Up to count bytes (fewer at the end of the input).
    std::string Bytes(size_t count) {
        if (count > left()) count = left();
        std::string out(reinterpret_cast<const char*>(data_ + at_), count);
        at_ += count;
        return out;
    }
    // A text of up to maxLength bytes, its length given by the next byte(s).
    std::string Text(size_t maxLength) {
        size_t n = maxLength <= 255 ? Byte() : U16();
        return Bytes(n % (maxLength + 1));
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace soldaon::fuzz

// A fuzz target's own check: a broken guarantee is reported and ends the run, so that the
// fuzzer records the input (and a corpus replay fails).
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
