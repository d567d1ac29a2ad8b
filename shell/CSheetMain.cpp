// SPDX-License-Identifier: MIT
#include "shell/CSheetMain.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "about/CPageAbout.h"
#include "hanja/CPageBusu.h"
#include "hanja/CPageChong.h"
#include "hanja/CPageSound.h"
#include "words/CPageRegister.h"
#include "words/CPageWord.h"

namespace soldaon {

// Builds the sheet with its six pages, and later switches between them as the tab bar reports
// changes. The pages are made without a parent and pass to the stack when they are added to it.
// Tab index and stack index are kept equal, so one number names both. OnTabChanged carries each
// switch: it tells the old page, creates the new one and then brings it to the front. The first
// switch waits for showEvent.
CSheetMain::CSheetMain(QWidget* parent)
    : QWidget(parent),
      about_(new CPageAbout),
      busu_(new CPageBusu),
      chong_(new CPageChong),
      sound_(new CPageSound),
      word_(new CPageWord),
      register_(new CPageRegister),
      stack_(new QStackedWidget(this)),
      tabs_(new QTabBar(this)) {
    setWindowTitle(QStringLiteral("솔다온 2.0"));
    setFont(sound_->font());

    // Tabs below the page, as on the handheld, compact enough for all six captions to fit
    // the page's width without scroll arrows; the chosen tab is white like its page, and the
    // captions black on both, whatever the desktop's palette.
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 2px 3px 3px 3px; margin: 0px; border: 1px solid #808080;"
        " border-top: none; background: #d8d8d8; color: black; }"
        "QTabBar::tab:selected { background: white; }"
        "QTabBar::tab:!selected { margin-top: 0px; }"));

    // This order sets both the tab and the stack index, so each page must be added to both in the
    // same pass.
    for (SheetPage* page :
         std::initializer_list<SheetPage*>{sound_, busu_, chong_, word_, register_, about_}) {
        page->setFixedSize(page->sizeHint());
        stack_->addWidget(page);
        tabs_->addTab(page->Caption());
    }
    stack_->setFixedSize(sound_->sizeHint());
    tabs_->setCurrentIndex(0);
    stack_->setCurrentIndex(0);
    // Connected after the tabs are filled, since adding the first tab already emits currentChanged
    // and would create its page too early.
    connect(tabs_, &QTabBar::currentChanged, this, &CSheetMain::OnTabChanged);

    // The keyboard moves between the tabs as in any property sheet.
    auto step = [this](int by) {
        // Adding count() keeps the sum from going negative: from tab 0, one step back gives (0 - 1
        // + 6) % 6 = 5.
        tabs_->setCurrentIndex((tabs_->currentIndex() + by + tabs_->count()) % tabs_->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [step] { step(1); });
    // Qt reports Tab pressed with Shift as Key_Backtab.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this),
            &QShortcut::activated, this, [step] { step(-1); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stack_);
    layout->addWidget(tabs_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SheetPage* CSheetMain::Page(int index) const {
    return qobject_cast<SheetPage*>(stack_->widget(index));
}

SheetPage* CSheetMain::CurrentPage() const {
    return Page(stack_->currentIndex());
}

void CSheetMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // activeTab_ is -1 until the first show, so showing the sheet again does not activate a page
    // twice.
    if (activeTab_ < 0) OnTabChanged(tabs_->currentIndex());
}

void CSheetMain::OnTabChanged(int index) {
    if (activeTab_ == index) return;
    // On the first call the index is -1, for which the stack gives no widget and Page returns
    // null.
    if (SheetPage* previous = Page(activeTab_); previous != nullptr && previous->IsCreated()) {
        previous->LoseActive();
    }
    activeTab_ = index;
    if (SheetPage* page = Page(index)) {
        // Created before it is raised, so the page does not appear without its controls.
        page->Create();
        stack_->setCurrentWidget(page);
    }
}

}  // namespace soldaon
