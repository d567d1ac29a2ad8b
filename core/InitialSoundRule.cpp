#include "core/InitialSoundRule.h"


#include "core/HanjaCodes.h"

namespace soldaon {

namespace {

// Initial consonant indexes of the Hangul syllable block.
constexpr int kNieun = 2;   // ㄴ
constexpr int kRieul = 5;   // ㄹ
constexpr int kIeung = 11;  // ㅇ
constexpr int kVowels = 21;
constexpr int kFinals = 28;
constexpr char16_t kFirstSyllable = 0xAC00;

// ㅑ ㅒ ㅕ ㅖ ㅛ ㅠ ㅣ: before them ㄴ and ㄹ become ㅇ at the start of a word.
bool IsIotized(int vowel) {
    return vowel == 2 || vowel == 3 || vowel == 6 || vowel == 7 || vowel == 12 || vowel == 17 ||
           vowel == 20;
}

}  // namespace

std::vector<char16_t> InitialSoundSyllables(char16_t syllable) {
    std::vector<char16_t> out{syllable};
    if (!IsHangulSyllable(syllable)) return out;
    const int offset = syllable - kFirstSyllable;
    const int initial = offset / (kVowels * kFinals);
    const int vowel = offset / kFinals % kVowels;
    const int rest = offset % (kVowels * kFinals);
    if (initial != kNieun && initial != kRieul && initial != kIeung) return out;
    if (initial == kIeung && !IsIotized(vowel)) return out;
    std::vector<int> initials{kNieun, kRieul};
    if (IsIotized(vowel)) initials.push_back(kIeung);
    for (int other : initials) {
        if (other == initial) continue;
        out.push_back(static_cast<char16_t>(kFirstSyllable + other * kVowels * kFinals + rest));
    }
    return out;
}

std::vector<std::u16string> InitialSoundSpellings(std::u16string_view word) {
    if (word.empty()) return {};
    std::vector<std::u16string> out;
    for (char16_t first : InitialSoundSyllables(word[0])) {
        std::u16string spelling(word);
        spelling[0] = first;
        out.push_back(std::move(spelling));
    }
    return out;
}

}  // namespace soldaon
