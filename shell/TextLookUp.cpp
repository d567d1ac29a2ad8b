// SPDX-License-Identifier: MIT
#include "shell/TextLookUp.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/hanja/ReadingCandidates.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "hanja/CPageSound.h"
#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "words/CPageWord.h"

namespace soldaon {

namespace {

bool IsSyllable(QChar c) {
    // The block of composed syllables, 가 to 힣. Single letters such as ㄱ lie outside it and are
    // refused.
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
}

bool IsHanja(char32_t c) {
    // The unified block, extension A, the compatibility ideographs and planes 2 and 3. The last
    // need a full code point, which is why the caller passes UCS-4 and not a QChar.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

template <class Page>
int PageIndex(const CSheetMain& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) {
        // Pages are found by type, so their order in the sheet may change freely. Callers must
        // check for -1 before they use the index.
        if (qobject_cast<Page*>(sheet.Page(i)) != nullptr) return i;
    }
    return -1;
}

// The reading under which the reading index holds the hanja: the one of its very code first,
// else the first reading of the list that holds the character under either code.
std::optional<QString> ReadingOf(const QComboBox& readings, const QString& hanja) {
    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) return std::nullopt;
    const std::u16string exact = hanja.toStdU16String();
    const std::u16string unified = UnifiedIdeographs(exact);
    std::optional<QString> other;
    // Goes through the readings in list order. An exact match ends the search, while a match by
    // unified code is only remembered: if the third reading holds the other code and the seventh
    // the exact one, the seventh wins.
    for (int i = 0; i < readings.count(); ++i) {
        std::vector<HanjaCandidate> candidates;
        const QString reading = readings.itemText(i);
        const HanjaLookup found = FindReadingCandidates(*dir, reading.toStdU16String(), candidates);
        // A failed lookup ends the search after one notice, so it is not repeated for each
        // remaining reading. A match remembered before it is still returned.
        if (found.Failed()) {
            if (const char16_t* message = HanjaLookupMessage(found)) ShowNoticeText(message);
            break;
        }
        for (const HanjaCandidate& c : candidates) {
            if (c.hanja == exact) return reading;
            if (!other && UnifiedIdeographs(c.hanja) == unified) other = reading;
        }
    }
    return other;
}

}  // namespace

LookUpKind KindOfLookUp(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() == 1 && IsSyllable(t[0])) return LookUpKind::kReading;
    // Counted in code points, since a hanja beyond the basic plane takes two QChars and t.size()
    // would be 2 for it.
    const QList<uint> codes = t.toUcs4();
    if (codes.size() == 1 && IsHanja(codes[0])) return LookUpKind::kHanja;
    // Every syllable is one QChar, so the size is the syllable count: 학교 is a word, while 학교a or a
    // text of 8 syllables is none.
    if (t.size() >= 2 && t.size() <= 7 && std::all_of(t.begin(), t.end(), IsSyllable)) {
        return LookUpKind::kWord;
    }
    return LookUpKind::kNone;
}

LookUpKind LookUpText(CSheetMain& sheet, const QString& text) {
    const QString t = text.trimmed();
    const LookUpKind kind = KindOfLookUp(t);
    if (kind == LookUpKind::kNone) return kind;
    if (kind == LookUpKind::kWord) {
        const int index = PageIndex<CPageWord>(sheet);
        if (index < 0) return LookUpKind::kNone;
        sheet.Tabs()->setCurrentIndex(index);
        // PageIndex has already proved the page's type, so the static cast holds.
        static_cast<CPageWord*>(sheet.Page(index))->LookUp(t);
        return kind;
    }
    const int index = PageIndex<CPageSound>(sheet);
    if (index < 0) return LookUpKind::kNone;
    sheet.Tabs()->setCurrentIndex(index);
    auto* page = static_cast<CPageSound*>(sheet.Page(index));
    auto* readings = page->ItemAs<QComboBox>(ctl::reading::kReadingList);
    auto* search = page->ItemAs<QAbstractButton>(ctl::lookup::kSearchButton);
    if (readings == nullptr || search == nullptr) return LookUpKind::kNone;
    QString reading = t;
    if (kind == LookUpKind::kHanja) {
        // The page is searched by reading, so a hanja must first be turned into one. Without a
        // reading nothing is searched, though the tab has already been changed.
        const std::optional<QString> found = ReadingOf(*readings, t);
        if (!found) return LookUpKind::kNone;
        reading = *found;
    }
    const int item = readings->findText(reading);
    if (item >= 0) {
        readings->setCurrentIndex(item);
    } else {
        // A reading that is not in the list is put in as if typed, so the search button takes it
        // the same way.
        readings->setEditText(reading);
    }
    // click() runs the search before it returns, so ChooseHanja then works on the new results;
    // called earlier, it would meet those of the previous search.
    search->click();
    if (kind == LookUpKind::kHanja) page->ChooseHanja(t);
    return kind;
}

}  // namespace soldaon
