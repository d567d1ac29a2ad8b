// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/WordInput.h"

#include "core/app/Messages.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "platform/CodePage949.h"

namespace soldaon::dict {

namespace {

// Checks a word entry's parts and converts explanations between their typed and stored forms. The
// checks build on each other: the word comes first, then the form, whose length is compared with
// the word's, then the explanation, whose size is counted together with the form.
bool IsSyllable(char16_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}

// A character without a two-byte code has a lead byte of 0 here and fails the range test; 0xCAA1
// splits into 0xCA and 0xA1 and passes.
bool IsHanja(char16_t c) {
    const uint16_t code = cp949::EncodeChar(c);
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    return lead >= 0xCA && lead <= 0xFD && trail >= 0xA1 && trail <= 0xFE;
}

}  // namespace

std::u16string CheckWord(const std::u16string& word) {
    if (word.size() < WordSchema::kMinSyllables || word.size() > WordSchema::kMaxSyllables) {
        return msg::kWordLength;
    }
    for (char16_t c : word) {
        if (!IsSyllable(c)) return msg::kHangulOnly;
    }
    return {};
}

std::u16string CheckForm(const std::u16string& word, const std::u16string& form) {
    bool ok = form.size() == word.size();
    for (char16_t c : form) ok = ok && IsHanja(c);
    if (ok) return {};
    // The count is written as a single digit, which holds only up to 9 syllables, so word must
    // have passed CheckWord.
    return u"한자 표기는 단어의 음절마다 한자(코드 페이지 949) 한 글자씩, 모두 " +
           std::u16string(1, static_cast<char16_t>(u'0' + word.size())) + u"자로 입력하세요";
}

std::u16string CheckExplanation(const std::u16string& form, const std::u16string& explanation) {
    for (char16_t c : explanation) {
        if (c == 0 || cp949::EncodeChar(c) == 0) {
            return u"뜻 풀이에 코드 페이지 949로 쓸 수 없는 글자가 있습니다";
        }
    }
    // Counted in encoded bytes, not characters: a form of two hanja takes 4 and the "@" 1, leaving
    // 506 of the 511.
    const size_t bytes = cp949::EncodedLength(form) + 1 + cp949::EncodedLength(explanation);
    if (bytes > static_cast<size_t>(WordDictionary::kMaxTextBytes)) {
        return u"뜻 풀이가 너무 깁니다. 한자와 \"@\"와 뜻 풀이를 합쳐 511바이트 안으로 줄이세요";
    }
    return {};
}

std::u16string UnescapeExplanation(const std::u16string& typed) {
    std::u16string out;
    for (size_t i = 0; i < typed.size(); ++i) {
        const char16_t c = typed[i];
        // At the end next is 0, so a lone final backslash is kept as typed.
        const char16_t next = i + 1 < typed.size() ? typed[i + 1] : 0;
        if (c == u'\\' && next == u'n') {
            out += u"\r\n";
            ++i;
        } else if (c == u'\\' && next == u't') {
            out += u'\t';
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            out += u'\\';
            ++i;
        } else if (c == u'\r' && next == u'\n') {
            // Taken as a pair; otherwise the CR would be copied and the LF expanded, giving
            // "\r\r\n".
            out += u"\r\n";
            ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string EscapeField(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += u"\\n";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (c == u'\\') {
            out += u"\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace soldaon::dict
