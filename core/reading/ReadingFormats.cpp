// SPDX-License-Identifier: MIT
#include "core/reading/ReadingFormats.h"

namespace soldaon {

namespace {

// The text with each word written by write(word), the rest by copy(part).
template <typename Write, typename Copy>
std::u16string Rewrite(std::u16string_view text, const std::vector<ReadWord>& words, Write write,
                       Copy copy) {
    // Writes a text again with its hanja words replaced or annotated, as plain text or as a web
    // page. Each public formatter hands Rewrite two functions, one that writes a word and one that
    // copies the text between words. Rewrite goes through the text once from left to right, so the
    // words must come in order of their start. The plain formats copy the gaps as they are, while
    // the ruby page escapes both the gaps and the words.
    std::u16string out;
    out.reserve(text.size() + text.size() / 2);
    size_t at = 0;
    for (const ReadWord& word : words) {
        // A word that overlaps the one before or runs past the end is skipped. The position does
        // not move, so its text is copied unchanged with the next gap.
        if (word.start < at || word.start + word.length > text.size()) continue;
        copy(out, text.substr(at, word.start - at));
        write(out, word);
        at = word.start + word.length;
    }
    // The position never passes the text's end, because only words that fit advance it, so this
    // substr cannot throw.
    copy(out, text.substr(at));
    return out;
}

void CopyPlain(std::u16string& out, std::u16string_view part) {
    out += part;
}

void CopyHtml(std::u16string& out, std::u16string_view part) {
    for (char16_t c : part) {
        // Each character is escaped once, straight into the output, so the & of an entity written
        // here is not escaped again.
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            // Dropped so that a line end of \r\n gives one break, from its \n.
            case u'\r':
                break;
            case u'\n':
                out += u"<br>\n";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

std::u16string AsHangul(std::u16string_view text, const std::vector<ReadWord>& words) {
    return Rewrite(
        text, words,
        [](std::u16string& out, const ReadWord& w) {
            out += w.reading.empty() ? w.form : w.reading;
        },
        CopyPlain);
}

std::u16string AsHangulWithHanja(std::u16string_view text, const std::vector<ReadWord>& words) {
    return Rewrite(
        text, words,
        [](std::u16string& out, const ReadWord& w) {
            // Without this case an unread character would get empty brackets after it.
            if (w.reading.empty()) {
                out += w.form;
            } else {
                out += w.reading + u"(" + w.form + u")";
            }
        },
        CopyPlain);
}

std::u16string AsHanjaWithHangul(std::u16string_view text, const std::vector<ReadWord>& words) {
    return Rewrite(
        text, words,
        [](std::u16string& out, const ReadWord& w) {
            out += w.form;
            if (!w.reading.empty()) out += u"(" + w.reading + u")";
        },
        CopyPlain);
}

std::u16string AsRubyPage(std::u16string_view text, const std::vector<ReadWord>& words) {
    std::u16string page =
        u"<!DOCTYPE html>\n<html lang=\"ko\">\n<head><meta charset=\"utf-8\">"
        u"<style>rt { color: #555; } .guess rt { color: #a0522d; }</style></head>\n<body>\n<p>";
    page += Rewrite(
        text, words,
        [](std::u16string& out, const ReadWord& w) {
            // The guess class gives readings made from a single character their own colour in the
            // page's style.
            out += w.Guessed() ? u"<ruby class=\"guess\">" : u"<ruby>";
            CopyHtml(out, w.form);
            out += u"<rt>";
            CopyHtml(out, w.reading);
            out += u"</rt></ruby>";
        },
        CopyHtml);
    // The page declares utf-8, so the caller must encode the returned UTF-16 string that way when
    // saving it.
    page += u"</p>\n</body>\n</html>\n";
    return page;
}

std::u16string DecidedName(ReadWord::Decided decided) {
    switch (decided) {
        case ReadWord::Decided::kWord:
            return u"단어";
        case ReadWord::Decided::kCharacter:
            return u"글자";
        case ReadWord::Decided::kRule:
            return u"규칙";
    }
    return u"";
}

}  // namespace soldaon
