// SPDX-License-Identifier: MIT
#include "tools/builder/HunspellWords.h"

#include <fstream>
#include <sstream>

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// First code points of the modern conjoining letters. With the counts below they bound the ranges
// that have precomposed syllables; old letters beyond them fail the tests and pass through Compose
// unchanged.
constexpr char32_t kFirstInitial = 0x1100;
constexpr char32_t kFirstMedial = 0x1161;
constexpr char32_t kFirstFinal = 0x11A8;
constexpr int kInitials = 19;
constexpr int kMedials = 21;
constexpr int kFinals = 27;  // not counting "no final"

bool IsInitial(char32_t c) {
    return c >= kFirstInitial && c < kFirstInitial + kInitials;
}
bool IsMedial(char32_t c) {
    return c >= kFirstMedial && c < kFirstMedial + kMedials;
}
bool IsFinal(char32_t c) {
    return c >= kFirstFinal && c < kFirstFinal + kFinals;
}

}  // namespace

std::u32string HunspellWords::Compose(std::u32string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        // Both an initial and a medial are needed to start a syllable. A lone letter of either
        // kind falls to the other branch and is copied.
        if (i + 1 < text.size() && IsInitial(text[i]) && IsMedial(text[i + 1])) {
            // Slot 0 of the 28 finals means "no final", hence kFinals + 1 here and the + 1 when a
            // final is added. For 학: (18 * 21 + 0) * 28 = 10584, plus 1 for ㄱ, gives U+D559.
            int syllable = 0xAC00 + (static_cast<int>(text[i] - kFirstInitial) * kMedials +
                                     static_cast<int>(text[i + 1] - kFirstMedial)) *
                                        (kFinals + 1);
            i += 2;
            if (i < text.size() && IsFinal(text[i])) {
                syllable += static_cast<int>(text[i] - kFirstFinal) + 1;
                ++i;
            }
            out.push_back(static_cast<char32_t>(syllable));
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

void HunspellWords::Parse(std::string_view text) {
    // Each parse replaces the earlier words. A Load that cannot read its file returns before this
    // and leaves them as they were.
    words_.clear();
    bool first = true;
    for (std::string_view line : Split(text, '\n')) {
        if (first) {  // the entry count
            first = false;
            continue;
        }
        const size_t slash = line.find('/');
        // A line without flags has no slash; substr then takes the whole line. Composing must come
        // before the ending test below, whose endings are written in whole syllables.
        const std::u32string word = Compose(DecodeUtf8(Trim(line.substr(0, slash))));
        if (word.empty()) continue;
        words_.insert(word);
        for (std::u32string_view ending : {U"하다", U"되다"}) {
            // The noun left over must have at least two syllables: 학습하다 (4 > 3) adds 학습, while a
            // three-syllable verb adds only itself.
            if (word.size() > ending.size() + 1 &&
                std::u32string_view(word).substr(word.size() - ending.size()) == ending) {
                words_.insert(word.substr(0, word.size() - ending.size()));
            }
        }
    }
}

bool HunspellWords::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows here. An empty file passes this test and is reported by the check for no
    // words below.
    if (!in) {
        *error = "cannot read " + path + " (Debian package hunspell-ko)";
        return false;
    }
    Parse(text.str());
    if (words_.empty()) {
        *error = path + " holds no word";
        return false;
    }
    return true;
}

}  // namespace soldaon::builder
