// SPDX-License-Identifier: MIT
#include "shell/SearchField.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

#include "core/search/HanjaSearch.h"
#include "shell/LookupData.h"
#include "shell/SearchResultList.h"
#include "shell/SearchResultModel.h"

namespace soldaon {

namespace {

// Turns what is typed in a line edit into a list of hits under it, and a row of that list into a
// signal. Edits, composed syllables and the navigation keys lead to Search, which runs the query,
// fills the model and places the list. A row taken by Enter or by a click comes back through
// Choose, which closes the list and emits chosen or readAsked. The committed text and preedit_
// together make the query, so code here asks Query rather than text() for what to search.
constexpr size_t kListedHits = 100;
constexpr int kVisibleRows = 12;

}  // namespace

SearchField::SearchField(LookupData& lookupData, QWidget* parent)
    : QLineEdit(parent),
      data_(lookupData),
      model_(new SearchResultModel(this)),
      list_(new SearchResultList(this)) {
    setPlaceholderText(QStringLiteral("한자·음·단어·훈·영어 찾기"));
    setToolTip(QStringLiteral("한자, 음, 단어, 훈, 영어 뜻으로 찾기 (Ctrl+F)"));
    setAccessibleName(QStringLiteral("찾기"));
    // The clear button shows only over a text, so it is made with the first one: its icon is
    // looked up in the desktop's theme, which would cost the start a few milliseconds.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !isClearButtonEnabled()) setClearButtonEnabled(true);
    });
    // The model goes in before selectionModel() is asked for below: a view gets its selection
    // model along with its model.
    list_->setModel(model_);
    connect(list_, &SearchResultList::chosen, this, &SearchField::Choose);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                Lookup lookup;
                // An invalid index or the reading row yields no lookup, so highlighted is emitted
                // for hits alone.
                if (index.isValid() && LookupAt(index.row(), lookup)) emit highlighted(lookup);
            });
    connect(this, &QLineEdit::textEdited, this, [this] {
        // A commit inside inputMethodEvent emits textEdited as well; searching here too would run
        // the search twice for one keystroke.
        if (!composing_) Search();
    });
}

SearchField::~SearchField() {
    if (watchedWindow_ != nullptr) watchedWindow_->removeEventFilter(this);
}

QString SearchField::Query() const {
    if (preedit_.isEmpty()) return text();
    QString query = text();
    // With 學校 in the field, the cursor at 1 and 가 being composed, the query is 學가校.
    query.insert(std::clamp(cursorPosition(), 0, static_cast<int>(query.size())), preedit_);
    return query;
}

void SearchField::Search() {
    const CharacterTable& table = data_.Table();
    // The search is made at first use and again when the data folder has changed, since it is
    // bound to the folder it was built with.
    if (!search_ || searchFolder_ != data_.Folder()) {
        search_ = std::make_unique<HanjaSearch>(table, data_.Folder());
        searchFolder_ = data_.Folder();
    }
    const QString query = Query();
    // An empty table skips Find, but SetHits still runs, so a text to read gets its row even then.
    std::vector<SearchHit> hits = table.empty()
                                      ? std::vector<SearchHit>()
                                      : search_->Find(query.toStdU16String(), kListedHits);
    model_->SetHits(query, std::move(hits), &table);
    // Rows are counted, not hits: the reading row alone is enough to open the list.
    if (model_->rowCount() == 0) {
        HideList();
        return;
    }
    // The list spans the window the field sits in, so that its rows are read whole.
    QWidget* host = window();
    // The filter follows the field to the window it is in now, so that eventFilter hears of the
    // window the list was placed against.
    if (watchedWindow_ != host) {
        if (watchedWindow_ != nullptr) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = host;
        host->installEventFilter(this);
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int left = host->mapToGlobal(QPoint(0, 0)).x();
    // Left edge and width come from the window, top and height from the field. A field at y 80, 30
    // high, in a window at x 100 that is 900 wide gives (100, 80, 900, 30), and the list opens at
    // y 110.
    list_->ShowUnder(QRect(left, origin.y(), std::max(width(), host->width()), height()),
                     kVisibleRows);
}

bool SearchField::ListShown() const {
    return list_->isVisible();
}

void SearchField::HideList() {
    list_->hide();
}

void SearchField::inputMethodEvent(QInputMethodEvent* event) {
    const QString before = Query();
    preedit_ = event->preeditString();
    composing_ = true;
    QLineEdit::inputMethodEvent(event);
    composing_ = false;
    // Committing the syllable just composed moves it from preedit_ to the text and leaves the
    // query as it was, so the hits and the current row are kept.
    if (Query() != before) Search();
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    // While a syllable is composed, the keys belong to the input method.
    if (!preedit_.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Twelve visible rows make a page step of 11, so that one row of the old page stays in sight.
    const int page = std::max(1, kVisibleRows - 1);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const int row = ListShown() ? list_->CurrentRow() : -1;
            // With no row chosen the search runs afresh, and Enter takes row 0 of hits that match
            // the present text. With a row chosen it must not run: resetting the model would lose
            // that row.
            if (row < 0) Search();
            if (model_->rowCount() > 0) Choose(std::max(0, row));
            event->accept();
            return;
        }
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            // The first arrow or page key on a closed list only opens it; moving starts with the
            // next one.
            if (!ListShown()) {
                Search();
                event->accept();
                return;
            }
            const int key = event->key();
            const int steps = key == Qt::Key_Down       ? 1
                              : key == Qt::Key_Up       ? -1
                              : key == Qt::Key_PageDown ? page
                                                        : -page;
            list_->MoveCurrent(steps);
            event->accept();
            return;
        }
        case Qt::Key_Escape:
            if (ListShown()) {
                HideList();
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchField::focusOutEvent(QFocusEvent* event) {
    // A menu opened from the keyboard keeps the list; anything else that takes the focus
    // closes it.
    if (event->reason() != Qt::PopupFocusReason) HideList();
    QLineEdit::focusOutEvent(event);
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    // The list is placed in global coordinates and would stay behind when its window moves. The
    // event is only watched here, and the window still handles it.
    if (watched == watchedWindow_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Hide:
            case QEvent::WindowDeactivate:
                HideList();
                break;
            default:
                break;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

bool SearchField::LookupAt(int row, Lookup& lookup) const {
    const SearchHit* hit = model_->HitAt(row);
    if (hit == nullptr) return false;
    // Cleared first, because the hanja branch sets nothing but the text and leaves the kind at its
    // default.
    lookup = Lookup();
    if (hit->kind == SearchHit::Kind::kHanja) {
        lookup.text = hit->record->hanja;
    } else {
        lookup.kind = Lookup::Kind::kWord;
        lookup.text = hit->form;
        lookup.word = hit->word;
    }
    return true;
}

void SearchField::Choose(int row) {
    // Tested before LookupAt, which finds no hit for the reading row and would make the choice do
    // nothing. The text sent is the one the rows were built for.
    if (row == 0 && model_->OffersReading()) {
        HideList();
        emit readAsked(model_->Query());
        return;
    }
    Lookup lookup;
    if (!LookupAt(row, lookup)) return;
    HideList();
    emit chosen(lookup);
}

}  // namespace soldaon
