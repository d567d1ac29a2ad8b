// SPDX-License-Identifier: MIT
#include "hanja/CPageChong.h"

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "core/app/Notices.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaDictionary.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "widgets/ColorButton.h"
#include "widgets/EnterClicks.h"

namespace soldaon {

namespace {

using namespace ctl::lookup;
using namespace ctl::strokes;

constexpr int kMaxStrokes = 30;
// The longest entry the pad builds, and the most a stroke field holds.
constexpr qsizetype kMaxDigits = 2;

// String-table notices of the page.
constexpr int kEnterStrokes = string_id::kEnterStrokes;
constexpr int kOutOfRange = string_id::kNoHanjaOfStrokes;

// The value of the entry's leading decimal digits; 0 when it begins with none. Stops
// growing past any stroke count, so that a long run of digits cannot overflow.
int LeadingValue(const QString& text) {
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 1000) break;
    }
    return value;
}

// True when every character is ASCII, so that the entry's code page 949 form is no longer
// than the entry.
bool IsAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() > 0x7F) return false;
    }
    return true;
}

}  // namespace

CPageChong::CPageChong(QWidget* parent) : HanjaLookupPage(res::kStrokesPage, kGrid, parent) {}

QComboBox* CPageChong::Strokes() const {
    return ItemAs<QComboBox>(kStrokesList);
}

QString CPageChong::ReadEntry() const {
    QComboBox* strokes = Strokes();
    return strokes != nullptr ? strokes->currentText() : QString();
}

void CPageChong::WriteEntry(const QString& text) {
    QComboBox* strokes = Strokes();
    if (strokes == nullptr) return;
    const int item = strokes->findText(text, Qt::MatchExactly);
    if (item >= 0) {
        strokes->setCurrentIndex(item);
    } else {
        strokes->setCurrentIndex(-1);
        strokes->setEditText(text);
    }
}

void CPageChong::Initialize() {
    InitializeResults();
    for (int d = 0; d < static_cast<int>(std::size(kDigitButtons)); ++d) {
        auto* button = ItemAs<ColorButton>(kDigitButtons[d]);
        if (button == nullptr) continue;
        SetPadColors(*button);
        connect(button, &QAbstractButton::clicked, this, [this, d] { TypeDigit(d); });
    }
    if (auto* clear = ItemAs<ColorButton>(kClearButton)) {
        SetPadColors(*clear);
        connect(clear, &QAbstractButton::clicked, this, &CPageChong::ClearEntry);
    }
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) {
        connect(search, &QAbstractButton::clicked, this, &CPageChong::Search);
        EnterClicks::Install(Strokes(), search);
    }
    // The count, its search and the results first; the digit pad and "CLR" after them.
    ChainResultsTabOrder({Strokes(), SearchButton()}, {});
    QWidget* previous = Detail();
    // As the pad shows them: 1 to 9, then 0.
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        if (QWidget* button = Item(kDigitButtons[d])) {
            if (previous != nullptr) setTabOrder(previous, button);
            previous = button;
        }
    }
    if (QWidget* clear = Item(kClearButton); clear != nullptr && previous != nullptr) {
        setTabOrder(previous, clear);
    }
    Reset();
}

void CPageChong::Deactivate() {
    Reset();
}

void CPageChong::Reset() {
    ResetResults();
    if (QComboBox* strokes = Strokes()) strokes->setCurrentIndex(0);
}

void CPageChong::TypeDigit(int digit) {
    QString entry = ReadEntry();
    if (digit != 0) {
        if (entry.size() < kMaxDigits) entry.append(QChar(u'0' + digit));
    } else if (entry.size() == 1) {
        entry.append(u'0');  // a leading 0 is never typed
    }
    if (LeadingValue(entry) > kMaxStrokes) entry = QString::number(kMaxStrokes);
    WriteEntry(entry);
}

void CPageChong::ClearEntry() {
    WriteEntry(QString());
}

void CPageChong::Search() {
    ClearDisplay();
    ui::InputPanel::Hide();
    const ui::WaitCursor wait;
    const QString entry = ReadEntry();
    if (entry.isEmpty()) {
        ShowNotice(kEnterStrokes);
        return;
    }
    const int value = LeadingValue(entry);
    if (value < 1 || value > kMaxStrokes) {
        ShowNotice(kOutOfRange);
        return;
    }
    // A stroke field holds at most two characters, so a longer entry (leading zeros or
    // trailing text typed into the edit field) matches no record: it gets the answer a
    // search would give, without one.
    if (entry.size() > kMaxDigits || !IsAscii(entry)) {
        ShowFound(HanjaLookup{});
        return;
    }
    ShowFound(FindHanja(kByStrokes, entry.toStdU16String(), std::u16string()));
}

}  // namespace soldaon
