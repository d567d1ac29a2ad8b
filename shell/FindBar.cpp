// SPDX-License-Identifier: MIT
#include "shell/FindBar.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/app/UserDataFile.h"
#include "core/hanja/HanjaCodes.h"
#include "core/user/CardExport.h"
#include "core/words/WordStatus.h"
#include "hanja/CPageBusu.h"
#include "shell/CSheetMain.h"
#include "shell/CardPane.h"
#include "shell/CharacterCard.h"
#include "shell/LookupNavigator.h"
#include "shell/MainWindow.h"
#include "shell/SearchField.h"
#include "shell/WordCard.h"
#include "widgets/CGridCtrl.h"

namespace soldaon {

namespace {

// The index in the sheet's tab bar, used both to select the tab and to fetch its page; ShowRadical
// checks the page's type by a cast, so a reordering of the tabs must be followed here.
constexpr int kRadicalTab = 1;
constexpr size_t kRecentCount = 15;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Shows a card window in front. The activation waits for the events in flight: the search
// list that closes as the card opens hands the activation back to its window first.
void Present(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    // The window is the timer's context object, so the second activation is dropped if the window
    // is destroyed before the event loop gets to it.
    QTimer::singleShot(0, window, [window] {
        window->raise();
        window->activateWindow();
    });
}

QString MenuText(const Lookup& lookup) {
    return lookup.kind == Lookup::Kind::kHanja ? Q(lookup.text)
                                               : Q(lookup.text) + u' ' + Q(lookup.word);
}

}  // namespace

// The members are initialised in the order of their declaration, so data_ exists before the field
// receives it and the navigator before any signal is connected. Keep that order in the class. A
// null sheet gives a bar that still searches and shows cards but installs no event filter and
// cannot show the radical page.
FindBar::FindBar(CSheetMain* sheet, QWidget* parent, std::string historyPath,
                 std::string favouritesPath)
    : QWidget(parent),
      sheet_(sheet),
      navigator_(new LookupNavigator(std::move(historyPath), std::move(favouritesPath), this)),
      field_(new SearchField(data_, this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)),
      recent_(new QMenu(QStringLiteral("최근 찾은 항목"), this)),
      favourites_(new QMenu(QStringLiteral("즐겨찾기"), this)) {
    back_->setText(QStringLiteral("◀"));
    back_->setToolTip(QStringLiteral("뒤로 (Alt+←)"));
    back_->setAccessibleName(QStringLiteral("뒤로"));
    forward_->setText(QStringLiteral("▶"));
    forward_->setToolTip(QStringLiteral("앞으로 (Alt+→)"));
    forward_->setAccessibleName(QStringLiteral("앞으로"));
    auto* recentButton = new QToolButton(this);
    recentButton->setText(QStringLiteral("최근"));
    recentButton->setMenu(recent_);
    recentButton->setPopupMode(QToolButton::InstantPopup);
    auto* favouritesButton = new QToolButton(this);
    favouritesButton->setText(QStringLiteral("★"));
    favouritesButton->setToolTip(QStringLiteral("즐겨찾기"));
    favouritesButton->setAccessibleName(QStringLiteral("즐겨찾기"));
    favouritesButton->setMenu(favourites_);
    favouritesButton->setPopupMode(QToolButton::InstantPopup);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(back_);
    layout->addWidget(forward_);
    layout->addWidget(field_, 1);
    layout->addWidget(recentButton);
    layout->addWidget(favouritesButton);

    // The actions of the whole window the bar sits in (Install puts them into its menus).
    auto windowAction = [this](const QString& text, const QList<QKeySequence>& keys) {
        // Adding the action to the bar is what makes its shortcut work in the bar's window,
        // whether or not Install also puts it into a menu. An empty key list, as the two exports
        // have, leaves the action without a shortcut.
        auto* action = new QAction(text, this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    find_ = windowAction(QStringLiteral("찾기(&F)"),
                         {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L)});
    backAction_ = windowAction(QStringLiteral("뒤로(&B)"), {QKeySequence(Qt::ALT | Qt::Key_Left)});
    forwardAction_ =
        windowAction(QStringLiteral("앞으로(&N)"), {QKeySequence(Qt::ALT | Qt::Key_Right)});
    export_ = windowAction(QStringLiteral("즐겨찾기를 단어 카드로 내보내기(&E)…"), {});
    connect(find_, &QAction::triggered, this, &FindBar::FocusField);
    connect(backAction_, &QAction::triggered, navigator_, &LookupNavigator::Back);
    connect(forwardAction_, &QAction::triggered, navigator_, &LookupNavigator::Forward);
    exportWords_ = windowAction(QStringLiteral("직접 등록한 단어를 단어 카드로 내보내기(&W)…"), {});
    connect(export_, &QAction::triggered, this, &FindBar::ExportFavourites);
    connect(exportWords_, &QAction::triggered, this, &FindBar::ExportOwnWords);

    connect(back_, &QToolButton::clicked, navigator_, &LookupNavigator::Back);
    connect(forward_, &QToolButton::clicked, navigator_, &LookupNavigator::Forward);
    connect(field_, &SearchField::chosen, this, &FindBar::Open);
    // This connection closes the circle: Open only tells the navigator, and the card appears when
    // the navigator emits shown.
    connect(navigator_, &LookupNavigator::shown, this, &FindBar::Show);
    connect(navigator_, &LookupNavigator::changed, this, &FindBar::FillMenus);
    // Comes after export_ is made, since FillMenus puts that action into the favourites menu. It
    // also sets the first enabled state of the two arrow buttons.
    FillMenus();
    // The filter sits on the application because the grids are created later by the pages, and a
    // double click arrives at a grid's viewport rather than at the sheet.
    if (sheet_ != nullptr) qApp->installEventFilter(this);
}

// Takes the application-wide filter off under the same condition under which the constructor
// installed it, before the members and child widgets go.
FindBar::~FindBar() {
    if (sheet_ != nullptr) qApp->removeEventFilter(this);
}

// Makes the window at the first request and returns the same one afterwards, so its signals are
// connected once. The bar is its parent and deletes it.
CharacterCard* FindBar::Card() {
    if (card_ == nullptr) {
        card_ = new CharacterCard(data_, *navigator_, this);
        AddWindowKeys(card_);
        connect(card_, &CharacterCard::wordChosen, this, &FindBar::Open);
        connect(card_, &CharacterCard::radicalChosen, this, &FindBar::ShowRadical);
    }
    return card_;
}

// Works as Card does, for words. Its characterChosen leads back into Open, so going from a word to
// one of its characters becomes a step in the navigator too.
WordCard* FindBar::WordWindow() {
    if (wordCard_ == nullptr) {
        wordCard_ = new WordCard(data_, *navigator_, this);
        AddWindowKeys(wordCard_);
        connect(wordCard_, &WordCard::characterChosen, this, &FindBar::Open);
    }
    return wordCard_;
}

// The bar's own shortcuts apply to the window that holds the bar, so a card window needs actions
// of its own. They are children of that window and drive the same navigator, which keeps one
// common history for all windows.
void FindBar::AddWindowKeys(QWidget* window) {
    for (auto [key, forward] : {std::pair{Qt::Key_Left, false}, std::pair{Qt::Key_Right, true}}) {
        auto* action = new QAction(window);
        action->setShortcut(QKeySequence(Qt::ALT | key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, forward] { forward ? navigator_->Forward() : navigator_->Back(); });
        window->addAction(action);
    }
    auto* close = new QAction(QStringLiteral("닫기"), window);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
}

// With the old text selected, the next key typed replaces it.
void FindBar::FocusField() {
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

// The common entry for search results, menus, grids, cards and the handwriting pad. It shows
// nothing itself: going through the navigator keeps the history and the back and forward steps in
// agreement with what is on view.
void FindBar::Open(const Lookup& lookup) {
    navigator_->Show(lookup);
}

// Reached through the navigator's shown signal. A pane, once attached, takes the place of the
// separate windows here; those then open only through ShowInWindow.
void FindBar::Show(const Lookup& lookup) {
    if (pane_ != nullptr) {
        pane_->Show(lookup);
        return;
    }
    ShowInWindow(lookup);
}

// Does not pass through the navigator, so opening the pane's present lookup in a window adds no
// step to the history.
void FindBar::ShowInWindow(const Lookup& lookup) {
    if (lookup.kind == Lookup::Kind::kHanja) {
        // When the card reports that it cannot show the character, the window is not brought up or
        // raised.
        if (!Card()->ShowCharacter(Q(lookup.text))) return;
        Present(card_);
    } else {
        WordWindow()->ShowWord(Q(lookup.text), Q(lookup.word));
        Present(wordCard_);
    }
}

// The tab is selected before the page is told the radical, so that the page is the current one by
// then. If the page at that index is of another type, only the tab changes.
void FindBar::ShowRadical(int radical, int remaining) {
    if (sheet_ == nullptr) return;
    sheet_->Tabs()->setCurrentIndex(kRadicalTab);
    if (auto* page = qobject_cast<CPageBusu*>(sheet_->Page(kRadicalTab))) {
        page->ShowRadical(radical, remaining);
    }
    // The radical may have been clicked in a card window lying in front of the sheet's window, so
    // that window has to be brought forward.
    sheet_->window()->raise();
    sheet_->window()->activateWindow();
}

// Rebuilds both menus from the navigator whenever it reports a change. Clearing a menu deletes the
// actions the menu owns; export_ belongs to the bar, so it survives the clearing and can be added
// again at the end.
void FindBar::FillMenus() {
    back_->setEnabled(navigator_->CanGoBack());
    forward_->setEnabled(navigator_->CanGoForward());
    recent_->clear();
    for (const Lookup& lookup : navigator_->Recent(kRecentCount)) {
        // The lambda keeps its own copy of the lookup, because the loop's reference is gone by the
        // time the user picks the entry.
        connect(recent_->addAction(MenuText(lookup)), &QAction::triggered, this,
                [this, lookup] { Open(lookup); });
    }
    // A disabled entry stands in for an empty history, so that the button still opens a menu.
    if (recent_->isEmpty()) recent_->addAction(QStringLiteral("(없음)"))->setEnabled(false);
    favourites_->clear();
    for (const Lookup& lookup : navigator_->FavouriteItems()) {
        connect(favourites_->addAction(QStringLiteral("★ ") + MenuText(lookup)),
                &QAction::triggered, this, [this, lookup] { Open(lookup); });
    }
    favourites_->addSeparator();
    favourites_->addAction(export_);
}

// Sets pane_ first, because FollowGrids does nothing without it. The connections made here are not
// unique ones, so a bar takes a pane once; a second call would have the field's highlighted signal
// delivered twice.
void FindBar::AttachPane(CardPane* pane) {
    pane_ = pane;
    connect(pane_, &CardPane::openInWindow, this, &FindBar::ShowInWindow);
    connect(pane_, &CardPane::chosen, this, &FindBar::Open);
    connect(pane_, &CardPane::radicalChosen, this, &FindBar::ShowRadical);
    connect(field_, &SearchField::highlighted, this, &FindBar::Preview);
    if (sheet_ != nullptr) {
        sheet_->installEventFilter(this);
        // Changing the tab can bring up a page whose grids did not exist before, so the search for
        // grids is repeated at each change.
        connect(sheet_->Tabs(), &QTabBar::currentChanged, this, &FindBar::FollowGrids);
        FollowGrids();
    }
}

FindBar* FindBar::Install(MainWindow& window) {
    auto* bar = new FindBar(window.Sheet(), &window);
    window.AddWidgetAboveSheet(bar);
    auto* pane = new CardPane(bar->data_, *bar->navigator_);
    window.SetCardPane(pane);
    bar->AttachPane(pane);
    connect(&window, &MainWindow::lookupRequested, bar, &FindBar::Open);
    window.MenuOf(MainWindow::Menu::kEdit)->addAction(bar->find_);
    QMenu* view = window.MenuOf(MainWindow::Menu::kView);
    view->addSeparator();
    view->addAction(bar->backAction_);
    view->addAction(bar->forwardAction_);
    view->addMenu(bar->recent_);
    view->addMenu(bar->favourites_);
    QMenu* file = window.MenuOf(MainWindow::Menu::kFile);
    // For an empty menu value(0) is null, and inserting before null appends. Otherwise all three
    // insertions go before the same old first entry, which yields the favourites export, the own
    // words export, a separator and then the former entries.
    QAction* first = file->actions().value(0);
    file->insertAction(first, bar->export_);
    file->insertAction(first, bar->exportWords_);
    file->insertSeparator(first);
    return bar;
}

void FindBar::ExportFavourites() {
    // Plain tab-separated cards, or a file that Anki imports as it is (its header lines, a guid
    // per card so that a second import updates the notes, the backs in HTML).
    const QString plain = QStringLiteral("탭으로 나눈 텍스트 (*.tsv *.txt)");
    const QString anki = QStringLiteral("Anki에서 가져올 텍스트 (*.txt)");
    // The dialog starts with this filter and writes back the one the user picked. The format is
    // decided below by comparing the whole filter text, not the file's extension, so both uses
    // must share the same string.
    QString chosen = plain;
    const QString path = QFileDialog::getSaveFileName(window(), QStringLiteral("즐겨찾기 내보내기"),
                                                      QStringLiteral("soldaon-cards.tsv"),
                                                      plain + QStringLiteral(";;") + anki, &chosen);
    if (path.isEmpty()) return;
    const CharacterTable& table = data_.Table();
    // The name is qualified because inside this class a bare Card means the method FindBar::Card.
    const std::vector<soldaon::Card> cards =
        CardsFor(table, data_.Folder(), navigator_->FavouriteItems());
    WriteFileAtomically(path.toStdString(),
                        chosen == anki ? FormatAnkiCards(cards) : FormatCards(cards));
}

// Asks for the reference folder first and compares before asking for a target, so a failed
// comparison never leads to a file dialog. Cancelling either dialog ends the export with nothing
// written.
void FindBar::ExportOwnWords() {
    const QString reference = QFileDialog::getExistingDirectory(
        window(), QStringLiteral("기준 단어사전이 있는 폴더 (설치된 사전)"));
    if (reference.isEmpty()) return;
    const CharacterTable& table = data_.Table();
    std::vector<soldaon::Card> cards;
    WordStatus status = WordStatus::kOk;
    // The cards come back through the reference argument; on failure status carries the reason
    // that is shown to the user.
    if (!OwnWordCards(table, data_.Folder(), reference.toStdU16String(), cards, &status)) {
        ShowWordStatus(status);
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        window(), QStringLiteral("직접 등록한 단어 내보내기"), QStringLiteral("soldaon-words.tsv"),
        QStringLiteral("탭으로 나눈 텍스트 (*.tsv *.txt)"));
    if (path.isEmpty()) return;
    WriteFileAtomically(path.toStdString(), FormatCards(cards));
}

// Fills lookup only when it returns true. Grids outside the sheet are refused, so the
// application-wide filter does not react to tables elsewhere; without a sheet that test is left
// out.
bool FindBar::LookupOfGrid(CGridCtrl* grid, Lookup& lookup) const {
    if (grid == nullptr || (sheet_ != nullptr && !sheet_->isAncestorOf(grid))) return false;
    const int row = grid->FirstSelectedRow();
    const QString text = grid->ItemText(row, 0).trimmed();
    // Counts code points, not UTF-16 units, so that a hanja beyond U+FFFF, stored as two units,
    // still counts as one character. Text that is empty or contains anything but hanja is no
    // lookup, which excludes rows of other kinds.
    const std::u32string points = CodePoints(text.toStdU16String());
    if (points.empty() || !std::all_of(points.begin(), points.end(), IsHanjaCode)) return false;
    if (points.size() == 1) {
        lookup = {Lookup::Kind::kHanja, text.toStdU16String(), u""};
        return true;
    }
    // A word's form on the word page: its Hangul is the word chosen in the page's list.
    const auto* list =
        grid->parentWidget() != nullptr ? grid->parentWidget()->findChild<QListWidget*>() : nullptr;
    const QList<QListWidgetItem*> chosen =
        list != nullptr ? list->selectedItems() : QList<QListWidgetItem*>();
    // Without exactly one chosen word the reading of the form is unknown, so there is no lookup.
    if (chosen.size() != 1) return false;
    const QString word = chosen.front()->text().trimmed();
    // A form and its Hangul must match syllable for character: 學校 has two code points and 학교 two
    // units, so they fit. Precomposed Hangul syllables take one UTF-16 unit each, which makes
    // size() the syllable count.
    if (static_cast<size_t>(word.size()) != points.size()) return false;
    lookup = {Lookup::Kind::kWord, text.toStdU16String(), word.toStdU16String()};
    return true;
}

// May run any number of times: it connects whatever grids exist now, and the unique connection
// skips those already followed. Unique connections need a member function rather than a lambda,
// which is why OnGridSelection finds its grid through sender().
void FindBar::FollowGrids() {
    if (sheet_ == nullptr || pane_ == nullptr) return;
    for (CGridCtrl* grid : sheet_->findChildren<CGridCtrl*>()) {
        connect(grid, &CGridCtrl::selectionChanged, this, &FindBar::OnGridSelection,
                Qt::UniqueConnection);
    }
}

// Only meaningful as a slot: when called directly, sender() is null and LookupOfGrid refuses it.
void FindBar::OnGridSelection() {
    Lookup lookup;
    if (LookupOfGrid(qobject_cast<CGridCtrl*>(sender()), lookup)) Preview(lookup);
}

// Goes straight to the pane, past the navigator; otherwise each row passed with the arrow keys
// would become a history entry. Without a pane a preview does nothing, so no window pops up.
void FindBar::Preview(const Lookup& lookup) {
    if (pane_ != nullptr) pane_->Show(lookup);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // The pages make their grids when first shown: the pane follows each grid from then on.
    if (watched == sheet_ && event->type() == QEvent::Show) {
        // The filter runs before the sheet handles the event, so the search is put off until the
        // event loop is reached again and the pages have had their turn.
        QTimer::singleShot(0, this, &FindBar::FollowGrids);
        return false;
    }
    // A double click or Enter on a row of a hanja page's grid opens the card of its hanja.
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // As the filter sees the events of the whole application, the event's type is tested before
    // the costlier work on grids and their text.
    if (!doubleClick && !enter) return false;
    // The grid draws in its viewport; the events of the viewport belong to the grid.
    auto* grid = qobject_cast<CGridCtrl*>(watched);
    if (grid == nullptr && watched->parent() != nullptr)
        grid = qobject_cast<CGridCtrl*>(watched->parent());
    // A null grid, a grid outside the sheet or a row without a lookup all end here, and the event
    // goes on as usual.
    Lookup lookup;
    if (!LookupOfGrid(grid, lookup)) return false;
    Open(lookup);
    // Enter is consumed once it has opened a card. A double click is passed on, so the grid still
    // handles it in its own way.
    return enter;
}

}  // namespace soldaon
