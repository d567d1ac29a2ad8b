// SPDX-License-Identifier: MIT
#include "core/hanja/NameCharacters.h"

#include <algorithm>

#include "core/app/Settings.h"
#include "core/app/TextFields.h"
#include "core/hanja/HanjaSchema.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// A number of at most four digits, or -1; an empty text is 0 when empty is allowed.
int NumberOf(std::string_view text, bool emptyIsZero) {
    if (text.empty()) return emptyIsZero ? 0 : -1;
    // Four digits at most keep the value within 9999, so the sum below cannot overflow.
    if (text.size() > 4) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

char32_t OnlyCharacter(std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    if (text.size() == 1) return text[0];
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 &&
        text[1] < 0xE000) {
        // Each surrogate carries ten bits of the offset from 0x10000: D840 DC00 gives 0x10000 +
        // (0x40 << 10) + 0 = U+20000.
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(text[1]) - 0xDC00);
    }
    // Empty text, several characters or a lone pair of units that is no surrogate pair all end
    // here; Parse takes 0 as a malformed line.
    return 0;
}

}  // namespace

bool NameCharacters::Parse(std::string_view text) {
    characters_.clear();
    bool ok = !text.empty() && text[0] == '#';
    size_t start = text.find('\n');
    // The head line is checked only for its "#" and then skipped. A text with nothing after it
    // parses successfully into an empty table.
    start = start == std::string_view::npos ? text.size() : start + 1;
    while (ok && start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> f = SplitFields(text.substr(start, end - start), '\t');
        // This passes the line break, or goes one beyond the end when the last line has none;
        // either way the loop stops after the last line.
        start = end + 1;
        if (f.size() != 9) {
            ok = false;
            break;
        }
        NameCharacter c;
        c.character = OnlyCharacter(f[0]);
        for (std::string_view r : SplitFields(f[1], ',')) c.readings.push_back(Utf8ToUtf16(r));
        for (std::string_view g : SplitFields(f[2], ',')) c.glosses.push_back(Utf8ToUtf16(g));
        c.total = NumberOf(f[3], false);
        c.remaining = NumberOf(f[4], false);
        c.radical = NumberOf(f[5], false);
        c.radicalName = Utf8ToUtf16(f[6]);
        c.educationList = NumberOf(f[7], true);
        c.nameList = NumberOf(f[8], true);
        // One UTF-16 unit per reading, as a precomposed Hangul syllable takes; an empty reading
        // fails too.
        const bool readingsOk = std::all_of(c.readings.begin(), c.readings.end(),
                                            [](const std::u16string& r) { return r.size() == 1; });
        // NumberOf's -1 fails each of these range tests. The last condition demands strictly
        // ascending characters, which rejects duplicates and gives Find the sorted order its
        // binary search relies on.
        ok = c.character != 0 && readingsOk && c.glosses.size() == c.readings.size() &&
             c.total > 0 && c.remaining >= 0 && c.radical >= 0 &&
             c.radical < HanjaSchema::kRadicalCount && c.educationList >= 0 && c.nameList >= 0 &&
             (characters_.empty() || characters_.back().character < c.character);
        if (ok) characters_.push_back(std::move(c));
    }
    // Lines accepted before the bad one are dropped as well, so a failed parse never leaves part
    // of a table.
    if (!ok) characters_.clear();
    return ok;
}

bool NameCharacters::Load(const std::u16string& installDir) {
    // Cleared here too, because Parse does not run when the file cannot be read.
    characters_.clear();
    std::string text;
    return ReadDictionaryFile(installDir, kFileName, text) && Parse(text);
}

const NameCharacter* NameCharacters::Find(char32_t c) const {
    auto it = std::lower_bound(
        characters_.begin(), characters_.end(), c,
        [](const NameCharacter& n, char32_t value) { return n.character < value; });
    // lower_bound stops at the first character not below c, which may be a larger one, hence the
    // equality test. The pointer refers into characters_ and is valid only until the next Load or
    // Parse.
    return it != characters_.end() && it->character == c ? &*it : nullptr;
}

std::u16string NameListText(int educationList, int nameList) {
    // The basic education list is allowed in names as a whole; the further list by its year.
    if (educationList != 0) return u"인명용 한자 (교육용 기초 한자)";
    // Reached only without a basic education year, so a character with both years gets the text
    // above.
    if (nameList != 0) {
        return u"인명용 한자 (인명용 추가 한자 " + Utf8ToUtf16(std::to_string(nameList)) + u")";
    }
    return {};
}

}  // namespace soldaon
