/*
 * Builds a fixed-size dialog of six pages behind tabs and tells the pages when they gain or lose
 * the front. Every page object exists from the start, but Create is called on a page only when its
 * tab becomes the active one: from showEvent for the first, from the tab widget's signal
 * afterwards. Both paths meet in OnTabChanged, which uses activeTab_ to find the page being left.
 */
#include "app/CSheetMain.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "about/CPageAbout.h"
#include "hanja/CPageBusu.h"
#include "hanja/CPageChong.h"
#include "hanja/CPageSound.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "words/CPageRegister.h"
#include "words/CPageWord.h"

namespace soldaon {

CSheetMain::CSheetMain(QWidget* parent)
    : QDialog(parent),
      about_(new CPageAbout),
      busu_(new CPageBusu),
      chong_(new CPageChong),
      sound_(new CPageSound),
      word_(new CPageWord),
      register_(new CPageRegister),
      tabs_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("솔다온 2.0"));
    setWindowIcon(ui::LoadIconResource(res::kAppIcon));
    setFont(sound_->font());

    // Compact tabs: all six captions fit the page's width.
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    tabs_->setDocumentMode(true);
    tabs_->tabBar()->setExpanding(false);
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; margin: 0px; }"));

    // This list sets the tab order, so sound_ is at index 0.
    for (SheetPage* page :
         std::initializer_list<SheetPage*>{sound_, busu_, chong_, word_, register_, about_}) {
        page->setFixedSize(page->sizeHint());
        tabs_->addTab(page, page->Caption());
    }
    tabs_->setCurrentIndex(0);
    // Connected only now because adding the first tab already emits currentChanged; earlier, that
    // would create a page before the dialog is shown.
    connect(tabs_, &QTabWidget::currentChanged, this, &CSheetMain::OnTabChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Gives null for an index without a tab, such as the negative activeTab_ before the first
// activation.
SheetPage* CSheetMain::Page(int index) const {
    return qobject_cast<SheetPage*>(tabs_->widget(index));
}

void CSheetMain::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events can recur; only the first finds activeTab_ negative.
    if (activeTab_ < 0) OnTabChanged(tabs_->currentIndex());
}

void CSheetMain::OnTabChanged(int index) {
    if (activeTab_ == index) return;
    if (SheetPage* previous = Page(activeTab_); previous != nullptr && previous->IsCreated()) {
        previous->LoseActive();
    }
    activeTab_ = index;
    if (SheetPage* page = Page(index)) page->Create();
}

}  // namespace soldaon
