// SPDX-License-Identifier: MIT
#include "tools/builder/CodePageText.h"

#include "platform/CodePage949.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Measures, encodes and shortens UTF-32 text for code page 949, with byte counts that hold only
// for characters IsEncodable accepts.
size_t CharBytes(char32_t c) {
    return c < 0x80 ? 1 : 2;
}

}  // namespace

bool IsEncodable(std::u32string_view text) {
    for (char32_t c : text) {
        // The range test must precede the cast, which would narrow U+10041 to U+0041 and let it
        // pass as a letter.
        if (c == 0 || c > 0xFFFF || cp949::EncodeChar(static_cast<char16_t>(c)) == 0) return false;
    }
    return true;
}

size_t EncodedSize(std::u32string_view text) {
    size_t n = 0;
    for (char32_t c : text) n += CharBytes(c);
    return n;
}

std::string EncodeCp949(std::u32string_view text) {
    return cp949::Encode(ToUtf16(text));
}

std::u32string FitToBytes(std::u32string_view text, size_t maxBytes) {
    size_t used = 0;
    size_t kept = 0;
    while (kept < text.size() && used + CharBytes(text[kept]) <= maxBytes) {
        used += CharBytes(text[kept]);
        ++kept;
    }
    std::u32string out(text.substr(0, kept));
    if (kept == text.size()) return out;
    size_t space = out.rfind(U' ');
    // With maxBytes 8, "가나 다라" (9 bytes) first keeps four characters; the space at index 2 meets
    // the limit 4 * 2 / 3 = 2, which leaves "가나".
    if (space != std::u32string::npos && space >= out.size() * 2 / 3) out.resize(space);
    while (!out.empty() &&
           (out.back() == U' ' || out.back() == U',' || out.back() == U';' || out.back() == U'/')) {
        out.pop_back();
    }
    return out;
}

}  // namespace soldaon::builder
