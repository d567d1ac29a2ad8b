// SPDX-License-Identifier: MIT
#include "index/Compare.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"

namespace soldaon {

namespace {

// The bound of the running index operation of this thread; 0 outside every CompareBound.
thread_local int16_t t_compareBound = 0;

int Sign(int v) {
    return (v > 0) - (v < 0);
}

template <typename T>
int Order(T a, T b) {
    return (a > b) - (a < b);
}

// Length of the text at p: up to its zero byte, and never more than the bound when one is set.
size_t TextLength(const uint8_t* p) {
    if (t_compareBound > 0) {
        const void* zero = std::memchr(p, 0, static_cast<size_t>(t_compareBound));
        return zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p)
                               : static_cast<size_t>(t_compareBound);
    }
    return std::strlen(reinterpret_cast<const char*>(p));
}

}  // namespace

CompareBound::CompareBound(int16_t keyLength) : saved_(t_compareBound) {
    t_compareBound = keyLength;
}

CompareBound::~CompareBound() {
    t_compareBound = saved_;
}

int16_t CompareBound::Current() {
    return t_compareBound;
}

int CompareWideText(const void* first, const void* second) {
    const auto* a = static_cast<const uint8_t*>(first);
    const auto* b = static_cast<const uint8_t*>(second);
    // Each text ends at its zero byte or at its bound, whichever comes first. Within an index
    // the bound is the key length, so neither text is measured before it is walked.
    const uint8_t* aEnd;
    const uint8_t* bEnd;
    if (t_compareBound > 0) {
        aEnd = a + t_compareBound;
        bEnd = b + t_compareBound;
    } else {
        aEnd = a + TextLength(a);
        bEnd = b + TextLength(b);
    }
    const char16_t* pairs = cp949::PairTable();
    while (true) {
        // The byte at each side, 0 once its text has ended.
        const unsigned x = a < aEnd ? *a : 0;
        const unsigned y = b < bEnd ? *b : 0;
        if (x == y) {
            if (x == 0) return 0;
            // Equal ASCII bytes decode to equal code units; skip the table for them.
            if (x < 0x80) {
                ++a;
                ++b;
                continue;
            }
            // The same two bytes on both sides decode alike and advance both texts alike: a
            // pair that is a code is one character, any other lead byte decodes alone.
            if (a + 1 < aEnd && b + 1 < bEnd && a[1] == b[1]) {
                const int width = pairs[(x - 0x80) * 256 + a[1]] != 0 ? 2 : 1;
                a += width;
                b += width;
                continue;
            }
        } else if (x == 0 || y == 0) {
            return x == 0 ? -1 : 1;  // the text that ended first sorts first
        }
        // A lead byte whose trail is the zero byte decodes alone (the pair is no code), so
        // the walk stops at the zero byte next time round.
        char16_t ca = cp949::DecodeNextIn(pairs, a, aEnd);
        char16_t cb = cp949::DecodeNextIn(pairs, b, bEnd);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

int CompareKeyBytes(const void* first, const void* second) {
    if (t_compareBound <= 0) return 0;
    return Sign(std::memcmp(first, second, static_cast<size_t>(t_compareBound)));
}

int CompareText(const void* first, const void* second) {
    const auto* a = static_cast<const uint8_t*>(first);
    const auto* b = static_cast<const uint8_t*>(second);
    size_t la = TextLength(a);
    size_t lb = TextLength(b);
    size_t n = la < lb ? la : lb;
    int c = std::memcmp(a, b, n);
    if (c != 0) return Sign(c);
    return Order(la, lb);
}

int CompareInt32(const void* first, const void* second) {
    return Order(LoadI32(static_cast<const uint8_t*>(first)),
                 LoadI32(static_cast<const uint8_t*>(second)));
}
int CompareUInt32(const void* first, const void* second) {
    return Order(LoadU32(static_cast<const uint8_t*>(first)),
                 LoadU32(static_cast<const uint8_t*>(second)));
}
int CompareInt16(const void* first, const void* second) {
    return Order(LoadI16(static_cast<const uint8_t*>(first)),
                 LoadI16(static_cast<const uint8_t*>(second)));
}
int CompareUInt16(const void* first, const void* second) {
    return Order(LoadU16(static_cast<const uint8_t*>(first)),
                 LoadU16(static_cast<const uint8_t*>(second)));
}
int CompareInt8(const void* first, const void* second) {
    return Order(static_cast<int8_t>(*static_cast<const uint8_t*>(first)),
                 static_cast<int8_t>(*static_cast<const uint8_t*>(second)));
}
int CompareUInt8(const void* first, const void* second) {
    return Order(*static_cast<const uint8_t*>(first), *static_cast<const uint8_t*>(second));
}

}  // namespace soldaon
