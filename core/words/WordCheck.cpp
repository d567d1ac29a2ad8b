// SPDX-License-Identifier: MIT
#include "core/words/WordCheck.h"

#include "core/app/Messages.h"

namespace soldaon {

namespace {
// Tests each UTF-16 unit against the block of whole syllables, so a word holding a lone letter
// such as ㄱ (U+3131) is refused, though that is Hangul too.
constexpr char16_t kFirstSyllable = 0xAC00;
constexpr char16_t kLastSyllable = 0xD7A3;
}  // namespace

const char16_t* WordCheckMessage(std::u16string_view word) {
    if (word.size() < kMinWordLength || word.size() > kMaxWordLength) return msg::kWordLength;
    for (char16_t c : word) {
        if (c < kFirstSyllable || c > kLastSyllable) return msg::kHangulOnly;
    }
    return nullptr;
}

}  // namespace soldaon
