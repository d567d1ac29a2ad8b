// SPDX-License-Identifier: MIT
#include "core/reading/WordForms.h"

#include <algorithm>

#include "core/hanja/HanjaCodes.h"
#include "core/words/WordDictionary.h"

namespace soldaon {

// Builds an in-memory table from hanja forms to their Hangul readings and searches it by prefix.
// Load empties the table, passes each record it can read to Add, which appends form and reading to
// one shared buffer, and then has Seal sort the entries. Narrow, Exact and Find rely on that
// order, so entries added later need another Seal before a lookup. Entries hold offsets into the
// buffer, not pointers, so it can grow while they are added.
bool WordForms::Add(std::u16string_view form, std::u16string_view reading, int32_t address,
                    int32_t position) {
    // Dictionary forms are in the basic plane (code page 949): one code unit a character.
    if (form.empty() || form.size() != reading.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
        if (!IsHanjaCode(form[i]) || !IsHangulSyllable(reading[i])) return false;
    }
    Entry entry;
    entry.text = static_cast<uint32_t>(text_.size());
    entry.length = static_cast<uint32_t>(form.size());
    entry.address = address;
    entry.position = position;
    // The reading must directly follow the form, since it is looked up at text + length: 學校 stored
    // at offset 10 has its reading 학교 at 12.
    for (char16_t c : form) text_ += static_cast<char16_t>(Unified(c));
    text_ += reading;
    entries_.push_back(entry);
    longest_ = std::max(longest_, form.size());
    return true;
}

void WordForms::Seal() {
    // Add grows entries_ but leaves sorted_ alone, so equal counts mean nothing was added since
    // the last sort.
    if (sorted_ == entries_.size()) return;
    auto form = [this](const Entry& e) {
        return std::u16string_view(text_).substr(e.text, e.length);
    };
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        const int order = form(a).compare(form(b));
        return order != 0 ? order < 0 : a.position < b.position;
    });
    // The same word written twice with one form: the first in the dictionary's order stands.
    auto reading = [this](const Entry& e) {
        return std::u16string_view(text_).substr(e.text + e.length, e.length);
    };
    const auto end =
        std::unique(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
            return form(a) == form(b) && reading(a) == reading(b);
        });
    // Only the entries go; their characters stay in text_, which keeps the other entries' offsets
    // valid.
    entries_.erase(end, entries_.end());
    sorted_ = entries_.size();
}

WordStatus WordForms::Load(const WordDictionaryPaths& paths) {
    text_.clear();
    entries_.clear();
    sorted_ = 0;
    longest_ = 0;
    WordDictionary words(paths);
    const WordStatus opened =
        words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith);
    if (opened != WordStatus::kOk) return opened;
    const int32_t count = words.WordCount();
    entries_.reserve(static_cast<size_t>(count));
    text_.reserve(static_cast<size_t>(count) * 6);
    std::u16string word;
    WordEntry entry;
    for (int32_t p = 0; p < count; ++p) {
        const int32_t address = words.AddressAt(p);
        // A record that cannot be read is skipped and the load still ends in kOk.
        if (address < 0 || words.RecordAt(address, word, entry) != WordStatus::kOk) continue;
        Add(entry.form, word, address, p);
    }
    words.Close();
    Seal();
    return WordStatus::kOk;
}

// The view points into text_, so a later Add or Load can invalidate it.
std::u16string_view WordForms::FormAt(size_t entry) const {
    const Entry& e = entries_[entry];
    return std::u16string_view(text_).substr(e.text, e.length);
}

FormReading WordForms::ReadingAt(size_t entry) const {
    const Entry& e = entries_[entry];
    return {std::u16string_view(text_).substr(e.text + e.length, e.length), e.address, e.position};
}

WordForms::Range WordForms::Narrow(Range within, std::u16string_view prefix) const {
    if (prefix.empty()) return within;
    const size_t at = prefix.size() - 1;
    const char16_t c = prefix[at];
    // Within the range the forms agree on their first `at` characters, so they are ordered by
    // the character at `at` (a form that ends before it sorts first).
    auto key = [&](size_t i) -> int {
        const Entry& e = entries_[i];
        // The -1 is below every code unit, which matches the sort order. With prefix 學校 over 學,
        // 學校, 學校長 the keys at 1 are -1, 校, 校, and the result is [1, 3).
        return e.length > at ? text_[e.text + at] : -1;
    };
    size_t lo = within.first;
    size_t hi = within.last;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (key(mid) < c)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The second search finds the first key above c; when no form matches, end stays at lo and the
    // range is empty.
    size_t end = lo;
    hi = within.last;
    while (end < hi) {
        const size_t mid = end + (hi - end) / 2;
        if (key(mid) <= c)
            end = mid + 1;
        else
            hi = mid;
    }
    return {lo, end};
}

std::vector<FormReading> WordForms::Exact(Range range, size_t length) const {
    std::vector<FormReading> out;
    // Among forms sharing a prefix of this length, the ones that end there sort first, so the loop
    // can stop at the first longer form.
    for (size_t i = range.first; i < range.last && entries_[i].length == length; ++i) {
        out.push_back(ReadingAt(i));
    }
    return out;
}

std::vector<FormReading> WordForms::Find(std::u16string_view unifiedForm) const {
    Range range = All();
    for (size_t n = 1; n <= unifiedForm.size() && !range.empty(); ++n) {
        range = Narrow(range, unifiedForm.substr(0, n));
    }
    return range.empty() ? std::vector<FormReading>() : Exact(range, unifiedForm.size());
}

}  // namespace soldaon
