// SPDX-License-Identifier: MIT
#include "platform/CodePage949.h"

#include <array>

namespace soldaon::cp949 {

namespace {

// The pairs as iconv's CP949 converter decodes them, written by the build
// (platform/CodePage949TableMaker.cpp): entry (lead - 0x80) * 256 + trail, 0 for no code.
// Static data, read where it lies: no copy is made at run time.
constexpr std::array<char16_t, 128 * 256> kPairs = {
#include "CodePage949Pairs.inc"
};

struct Tables {
    // encode[c]: the code of c, 0 when c is not in the code page; where two codes decode to
    // one character, the first in code order.
    std::array<uint16_t, 65536> encode{};

    Tables() {
        for (size_t b = 1; b < 0x80; ++b) encode[b] = static_cast<uint16_t>(b);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                char16_t c = kPairs[static_cast<size_t>((lead - 0x80) * 256 + trail)];
                if (c != 0 && encode[c] == 0)
                    encode[c] = static_cast<uint16_t>((lead << 8) | trail);
            }
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

const char16_t* PairTable() {
    return kPairs.data();
}

char16_t DecodeNext(const uint8_t*& p, const uint8_t* end) {
    return DecodeNextIn(PairTable(), p, end);
}

std::u16string Decode(const uint8_t* bytes, size_t count) {
    std::u16string out;
    DecodeAppend(bytes, count, out);
    return out;
}

void DecodeAppend(const uint8_t* bytes, size_t count, std::u16string& out) {
    if (bytes == nullptr) return;
    size_t n = 0;
    while (n < count && bytes[n] != 0) ++n;
    // At most one character per byte: the text is decoded into room made once.
    const size_t start = out.size();
    out.resize(start + n);
    char16_t* to = out.data() + start;
    const char16_t* pairs = PairTable();
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + n;
    while (p < end) *to++ = DecodeNextIn(pairs, p, end);
    out.resize(static_cast<size_t>(to - out.data()));
}

std::u16string Decode(std::string_view bytes) {
    return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

uint16_t EncodeChar(char16_t c) {
    return GetTables().encode[c];
}

std::string Encode(std::u16string_view text) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        if (c == 0) break;
        uint16_t code = t.encode[c];
        if (code == 0) {
            out.push_back('?');
        } else if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

bool CanEncode(std::u16string_view text) {
    const Tables& t = GetTables();
    for (char16_t c : text) {
        if (c == 0) break;
        if (t.encode[c] == 0) return false;
    }
    return true;
}

size_t EncodedLength(std::u16string_view text) {
    const Tables& t = GetTables();
    size_t n = 0;
    for (char16_t c : text) {
        if (c == 0) break;
        uint16_t code = t.encode[c];
        n += (code >= 0x80) ? 2 : 1;
    }
    return n;
}

}  // namespace soldaon::cp949
