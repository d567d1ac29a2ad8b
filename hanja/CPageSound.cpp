// SPDX-License-Identifier: MIT
#include "hanja/CPageSound.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <string>

#include "core/app/Notices.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaDictionary.h"
#include "platform/ui/InputPanel.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "widgets/ColorButton.h"
#include "widgets/EnterClicks.h"

namespace soldaon {

namespace {

using namespace ctl::lookup;
using namespace ctl::reading;

// Each consonant button and the list item it selects: the first reading of the list that
// begins with that consonant (readings with a doubled consonant belong to the plain one).
struct Consonant {
    int button;
    int item;
};
constexpr Consonant kConsonants[] = {
    {kGiyeok, 0},  {kNieun, 61},  {kDigeut, 89}, {kRieul, 107}, {kMieum, 146},
    {kBieup, 171}, {kSiot, 197},  {kIeung, 238}, {kJieut, 306}, {kChieut, 345},
    {kKieuk, 384}, {kTieut, 385}, {kPieup, 401}, {kHieut, 420},
};

constexpr char16_t kFirstSyllable = 0xAC00;  // 가
constexpr char16_t kLastSyllable = 0xD7A3;   // 힣

// String-table notices of the page.
constexpr int kNotHangul = string_id::kHangulOnly;
constexpr int kEnterReading = string_id::kEnterReading;

}  // namespace

CPageSound::CPageSound(QWidget* parent) : HanjaLookupPage(res::kReadingPage, kGrid, parent) {}

QComboBox* CPageSound::Readings() const {
    return ItemAs<QComboBox>(kReadingList);
}

void CPageSound::Initialize() {
    InitializeResults();
    for (const Consonant& consonant : kConsonants) {
        auto* button = ItemAs<ColorButton>(consonant.button);
        if (button == nullptr) continue;
        SetPadColors(*button);
        const int item = consonant.item;
        connect(button, &QAbstractButton::clicked, this, [this, item] {
            if (QComboBox* readings = Readings()) readings->setCurrentIndex(item);
        });
    }
    if (QComboBox* readings = Readings()) {
        readings->installEventFilter(this);
        if (QLineEdit* edit = readings->lineEdit()) {
            edit->setMaxLength(1);
            edit->installEventFilter(this);
        }
    }
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) {
        connect(search, &QAbstractButton::clicked, this, &CPageSound::Search);
        EnterClicks::Install(Readings(), search);
    }
    // The reading, its search and the results first; the consonant pad after them.
    ChainResultsTabOrder({Readings(), SearchButton()}, {});
    QWidget* previous = Detail();
    for (const Consonant& consonant : kConsonants) {
        if (QWidget* button = Item(consonant.button)) {
            if (previous != nullptr) setTabOrder(previous, button);
            previous = button;
        }
    }
    Reset();
}

void CPageSound::Deactivate() {
    Reset();
}

bool CPageSound::eventFilter(QObject* watched, QEvent* event) {
    // The focus goes to the list's edit field or to the list itself, depending on how it
    // came; either is the list gaining it.
    if (event->type() == QEvent::FocusIn) {
        QComboBox* readings = Readings();
        if (readings != nullptr && (watched == readings || watched == readings->lineEdit())) {
            ui::InputPanel::Show();
        }
    }
    return HanjaLookupPage::eventFilter(watched, event);
}

void CPageSound::Reset() {
    ResetResults();
    if (QComboBox* readings = Readings()) readings->setCurrentIndex(0);
}

void CPageSound::Search() {
    ClearDisplay();
    ui::InputPanel::Hide();
    QComboBox* readings = Readings();
    if (readings == nullptr) return;
    const std::u16string reading = readings->currentText().toStdU16String();
    if (reading.empty()) {
        ShowNotice(kEnterReading);
        return;
    }
    if (reading.size() > 1) return;
    if (reading[0] < kFirstSyllable || reading[0] > kLastSyllable) {
        ShowNotice(kNotHangul);
        return;
    }
    ShowFound(FindHanja(kByReading, reading, std::u16string()));
}

}  // namespace soldaon
