// SPDX-License-Identifier: MIT
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

#include "core/hanja/HanjaCodes.h"
#include "core/user/LookupHistory.h"
#include "platform/SettingsStore.h"
#include "shell/ButtonKeys.h"
#include "shell/CSheetMain.h"
#include "shell/CardPane.h"
#include "shell/DeletedWordCommand.h"
#include "shell/SheetView.h"
#include "shell/SingleInstance.h"
#include "shell/TextLookUp.h"
#include "widgets/SheetPage.h"
#include "words/CPageWord.h"

namespace soldaon {

namespace {

const QString kZoomKey = QStringLiteral("Zoom");
const QString kWindowKey = QStringLiteral("Window");
const QString kSplitKey = QStringLiteral("Split");

// The one settings file of the system, shared with the stores and the tool.
QSettings DesktopSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(kSettingsOrganisation),
                     QString::fromLatin1(kSettingsApplication));
}

// The zoom is written by the settings file's one writer, which takes the writers' lock, never
// by QSettings (which only reads here).
void RememberZoom(double zoom) {
    WriteSetting(kZoomKey.toStdU16String(),
                 QString::number(zoom, 'g', QLocale::FloatingPointShortest).toStdU16String());
}

double StoredZoom() {
    bool ok = false;
    const double zoom = DesktopSettings().value(kZoomKey).toDouble(&ok);
    // A missing value, text that is no number, or a zoom outside kMinZoom to kMaxZoom gives 1.0.
    return ok && std::isfinite(zoom) && zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : 1.0;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      sheet_(new CSheetMain),
      view_(new SheetView),
      splitter_(new QSplitter(Qt::Horizontal)),
      above_(nullptr),
      undo_(new QUndoStack(this)) {
    setWindowTitle(sheet_->windowTitle());
    setAttribute(Qt::WA_DeleteOnClose, false);
    ButtonKeys::Install();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    above_ = new QVBoxLayout;
    above_->setContentsMargins(0, 0, 0, 0);
    above_->setSpacing(0);
    layout->addLayout(above_);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(view_);
    layout->addWidget(splitter_, 1);
    setCentralWidget(central);

    // The pages are white whatever the desktop's palette; so is the room around the sheet.
    QPalette around = view_->palette();
    around.setColor(QPalette::Base, Qt::white);
    around.setColor(QPalette::Window, Qt::white);
    view_->setPalette(around);
    view_->setBackgroundBrush(Qt::white);

    view_->Embed(sheet_);
    view_->SetZoom(StoredZoom());
    connect(view_, &SheetView::roomResized, this, &MainWindow::OnViewportResized);
    BuildMenus();
    for (int i = 0; i < sheet_->PageCount(); ++i) {
        if (auto* words = qobject_cast<CPageWord*>(sheet_->Page(i))) {
            connect(words, &CPageWord::entryDeleted, this, &MainWindow::OnEntryDeleted);
        }
    }
    resize(sizeHint());
    view_->setFocus();
}

MainWindow::~MainWindow() = default;

QMenu* MainWindow::MenuOf(Menu menu) const {
    // The enumerator's value is the index: kFile is 0 and kHelp is 3. The order of Menu and the
    // order in which BuildMenus fills menus_ must therefore match, and until BuildMenus has run
    // the result is null.
    return menus_[static_cast<int>(menu)];
}

QAction* MainWindow::AddAction(Menu menu, const QString& text, const QKeySequence& shortcut) {
    QAction* action = MenuOf(menu)->addAction(text);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

void MainWindow::AddWidgetAboveSheet(QWidget* widget) {
    if (widget == nullptr) return;
    above_->addWidget(widget);
    // Before the window first shows, it grows to hold the widget and the whole sheet (the
    // layouts' cached size hints are dropped first: nothing has been shown to update them).
    if (isVisible()) return;
    centralWidget()->layout()->invalidate();
    centralWidget()->updateGeometry();
    layout()->invalidate();
    resize(sizeHint());
}

void MainWindow::BuildMenus() {
    menus_[0] = menuBar()->addMenu(QStringLiteral("파일(&F)"));
    menus_[1] = menuBar()->addMenu(QStringLiteral("편집(&E)"));
    menus_[2] = menuBar()->addMenu(QStringLiteral("보기(&V)"));
    menus_[3] = menuBar()->addMenu(QStringLiteral("도움말(&H)"));

    QAction* quit = AddAction(Menu::kFile, QStringLiteral("끝내기(&X)"), QKeySequence::Quit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QAction* undo = undo_->createUndoAction(this, QStringLiteral("되돌리기"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = undo_->createRedoAction(this, QStringLiteral("다시 실행"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    MenuOf(Menu::kEdit)->addAction(undo);
    MenuOf(Menu::kEdit)->addAction(redo);
    MenuOf(Menu::kEdit)->addSeparator();
    QAction* copy =
        AddAction(Menu::kEdit, QStringLiteral("복사(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, [this] {
        if (pane_ != nullptr && pane_->isAncestorOf(QApplication::focusWidget())) {
            pane_->Copy();
        } else if (SheetPage* page = sheet_->CurrentPage()) {
            page->Copy(CopyDetail::kChosen);
        }
    });
    QAction* copyDetails = AddAction(Menu::kEdit, QStringLiteral("자세히 복사"),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyDetails, &QAction::triggered, this, [this] {
        if (SheetPage* page = sheet_->CurrentPage()) page->Copy(CopyDetail::kWithDetails);
    });

    QAction* in = AddAction(Menu::kView, QStringLiteral("확대(&I)"));
    in->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    connect(in, &QAction::triggered, this, &MainWindow::ZoomIn);
    QAction* out = AddAction(Menu::kView, QStringLiteral("축소(&O)"));
    out->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(out, &QAction::triggered, this, &MainWindow::ZoomOut);
    QAction* actual =
        AddAction(Menu::kView, QStringLiteral("원래 크기(&R)"), QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actual, &QAction::triggered, this, &MainWindow::ResetZoom);

    // One entry per tab, Alt+1 to Alt+6, in the sheet's order.
    MenuOf(Menu::kView)->addSeparator();
    QTabBar* tabs = sheet_->Tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        QAction* page = AddAction(Menu::kView, tabs->tabText(i),
                                  QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(page, &QAction::triggered, this, [tabs, i] { tabs->setCurrentIndex(i); });
    }

    QAction* about = AddAction(Menu::kHelp, QStringLiteral("솔다온 정보(&A)"));
    connect(about, &QAction::triggered, this, [tabs] { tabs->setCurrentIndex(tabs->count() - 1); });
    QAction* aboutQt = AddAction(Menu::kHelp, QStringLiteral("Qt 정보(&Q)"));
    aboutQt->setMenuRole(QAction::AboutQtRole);
    connect(aboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
}

double MainWindow::Zoom() const {
    return view_->Zoom();
}

void MainWindow::SetZoom(double zoom) {
    view_->SetZoom(zoom);
    RememberZoom(view_->Zoom());
    if (isMaximized() || isFullScreen()) {
        SplitForZoom();
        return;
    }
    const QSize wanted = view_->RoomFor(view_->Zoom());
    QSize target = wanted;
    // Never larger than the screen can hold: then the window fills what it can and the
    // sheet fits it.
    if (const QScreen* s = screen()) {
        const QSize room = s->availableGeometry().size() - (frameGeometry().size() - size()) -
                           (size() - view_->Room());
        target = target.boundedTo(room);
    }
    pendingRoom_ = target == wanted ? target : QSize();
    const QSize growth = target - view_->Room();
    if (pane_ != nullptr) {
        // The pane keeps its size: the window grows by what the sheet grows along the split,
        // and across it only when the sheet needs more than the window has.
        const bool beside = splitter_->orientation() == Qt::Horizontal;
        const QSize room = view_->Room();
        const QSize along =
            beside ? QSize(growth.width(), std::max(0, target.height() - room.height()))
                   : QSize(std::max(0, target.width() - room.width()), growth.height());
        QList<int> sizes = splitter_->sizes();
        if (sizes.size() == 2) sizes[0] += beside ? growth.width() : growth.height();
        resize(size() + along);
        splitter_->setSizes(sizes);
        return;
    }
    resize(size() + growth);
}

void MainWindow::SplitForZoom() {
    if (pane_ == nullptr) return;
    const bool beside = splitter_->orientation() == Qt::Horizontal;
    const QSize wanted = view_->RoomFor(view_->Zoom());
    const int total = beside ? splitter_->width() : splitter_->height();
    const int handle = splitter_->handleWidth();
    const int sheet = std::min(beside ? wanted.width() : wanted.height(), total - handle);
    splitter_->setSizes({sheet, std::max(0, total - handle - sheet)});
}

void MainWindow::SetCardPane(CardPane* pane) {
    if (pane == nullptr || pane_ != nullptr) return;
    pane_ = pane;
    splitter_->addWidget(pane);
    // The window's room beyond the sheet's goes to the pane.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    pane->setMinimumSize(240, 200);
    QSettings settings = DesktopSettings();
    const QByteArray window =
        QByteArray::fromBase64(settings.value(kWindowKey).toString().toLatin1());
    const QByteArray split =
        QByteArray::fromBase64(settings.value(kSplitKey).toString().toLatin1());
    if (!isVisible()) {
        // A first start: the sheet whole at its zoom and a pane as wide as the sheet beside it.
        const QSize room = view_->RoomFor(view_->Zoom());
        resize(size() + QSize(std::max(room.width(), 360) + splitter_->handleWidth(), 0));
        splitter_->setSizes({room.width(), std::max(room.width(), 360)});
    }
    if (!window.isEmpty()) restoreGeometry(window);
    if (!split.isEmpty()) {
        splitter_->restoreState(split);
    }
    FollowShape();
}

void MainWindow::FollowShape() {
    if (pane_ == nullptr) return;
    const QSize room = splitter_->size();
    const Qt::Orientation shape = room.height() > room.width() ? Qt::Vertical : Qt::Horizontal;
    if (splitter_->orientation() == shape) return;
    splitter_->setOrientation(shape);
    SplitForZoom();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FollowShape();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (pane_ != nullptr) {
        // Through the settings file's one writer, as text.
        WriteSetting(kWindowKey.toStdU16String(),
                     QString::fromLatin1(saveGeometry().toBase64()).toStdU16String());
        WriteSetting(kSplitKey.toStdU16String(),
                     QString::fromLatin1(splitter_->saveState().toBase64()).toStdU16String());
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showCharacter(char32_t character) {
    emit lookupRequested(Lookup{Lookup::Kind::kHanja, ToUtf16(character), {}});
}

void MainWindow::showWord(const QString& form, const QString& reading) {
    emit lookupRequested(
        Lookup{Lookup::Kind::kWord, form.toStdU16String(), reading.toStdU16String()});
}

void MainWindow::ZoomIn() {
    SetZoom(NextZoomStep(Zoom()));
}

void MainWindow::ZoomOut() {
    SetZoom(PreviousZoomStep(Zoom()));
}

void MainWindow::ResetZoom() {
    SetZoom(1.0);
}

void MainWindow::OnViewportResized() {
    // The size SetZoom asked for, and the size the window opens with, keep the zoom; any
    // other size is the user's, and the sheet fits it. The setting is written only when the
    // zoom changes: opening the window writes nothing.
    const QSize room = view_->Room();
    const bool keeps = room == pendingRoom_ || room == view_->RoomFor(view_->Zoom());
    pendingRoom_ = QSize();
    // Beside a card pane the zoom stays whatever the window's size: the pane takes the room.
    if (keeps || !isVisible() || pane_ != nullptr) return;
    const double fit = view_->FitZoom();
    if (fit == view_->Zoom()) return;
    view_->SetZoom(fit);
    RememberZoom(view_->Zoom());
}

void MainWindow::OnEntryDeleted(const QString& word, const QString& form,
                                const QString& explanation) {
    // The stack owns the command, and push() calls its redo() at once, although the page has
    // already reported the deletion. The callback may hold this because the stack is a child of
    // the window.
    undo_->push(new DeletedWordCommand(word, form, explanation,
                                       [this](const QString& shown) { ShowWord(shown); }));
}

void MainWindow::ShowWord(const QString& word) {
    for (int i = 0; i < sheet_->PageCount(); ++i) {
        auto* words = qobject_cast<CPageWord*>(sheet_->Page(i));
        if (words == nullptr) continue;
        // Page i is taken to belong to tab i. The first word page found is used, and without one
        // nothing happens.
        sheet_->Tabs()->setCurrentIndex(i);
        words->LookUp(word, false);
        return;
    }
}

void MainWindow::FollowArguments(const QStringList& arguments) {
    // Comes before the text is examined, so a start without text still brings the window up.
    BringToFront();
    const QString text = LookUpArgument(arguments);
    if (!text.isEmpty()) LookUpText(*sheet_, text);
}

void MainWindow::BringToFront() {
    // show() alone would leave a minimised window minimised. Further down, raise() changes the
    // stacking and activateWindow() asks for the keyboard focus.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

}  // namespace soldaon
