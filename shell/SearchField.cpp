// SPDX-License-Identifier: MIT
#include "shell/SearchField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <algorithm>

#include "core/search/HanjaSearch.h"
#include "shell/LookupData.h"
#include "shell/SearchResultModel.h"

namespace soldaon {

namespace {

constexpr size_t kListedHits = 100;
constexpr int kVisibleRows = 12;

}  // namespace

SearchField::SearchField(LookupData& lookupData, QWidget* parent)
    : QLineEdit(parent),
      data_(lookupData),
      model_(new SearchResultModel(this)),
      completer_(new QCompleter(this)) {
    setPlaceholderText(QStringLiteral("한자·음·단어·훈·영어 찾기"));
    setToolTip(QStringLiteral("한자, 음, 단어, 훈, 영어 뜻으로 찾기 (Ctrl+F)"));
    setAccessibleName(QStringLiteral("찾기"));
    // The clear button shows only over a text, so it is made with the first one: its icon is
    // looked up in the desktop's theme, which would cost the start a few milliseconds.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !isClearButtonEnabled()) setClearButtonEnabled(true);
    });
    completer_->setModel(model_);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setCompletionRole(SearchResultModel::kQueryRole);
    completer_->setMaxVisibleItems(kVisibleRows);
    completer_->setWidget(this);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { Choose(index.row()); });
    connect(this, &QLineEdit::textEdited, this, [this] { Search(); });
}

SearchField::~SearchField() = default;

void SearchField::Search() {
    const CharacterTable& table = data_.Table();
    if (!search_ || searchFolder_ != data_.Folder()) {
        search_ = std::make_unique<HanjaSearch>(table, data_.Folder());
        searchFolder_ = data_.Folder();
    }
    const QString query = text();
    std::vector<SearchHit> hits = table.empty()
                                      ? std::vector<SearchHit>()
                                      : search_->Find(query.toStdU16String(), kListedHits);
    model_->SetHits(query, std::move(hits), &table);
    if (model_->rowCount() == 0) {
        completer_->popup()->hide();
        return;
    }
    // The list spans the window the field sits in, so that its rows are read whole.
    const QWidget* host = window();
    const int left = mapTo(host, QPoint(0, 0)).x();
    completer_->complete(QRect(-left, 0, std::max(width(), host->width()), height()));
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    // With the list open the completer takes the arrows and Enter itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Search();
        if (model_->rowCount() > 0) Choose(0);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && !completer_->popup()->isVisible()) {
        Search();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchField::Choose(int row) {
    const SearchHit* hit = model_->HitAt(row);
    if (hit == nullptr) return;
    Lookup lookup;
    if (hit->kind == SearchHit::Kind::kHanja) {
        lookup.text = hit->record->hanja;
    } else {
        lookup.kind = Lookup::Kind::kWord;
        lookup.text = hit->form;
        lookup.word = hit->word;
    }
    completer_->popup()->hide();
    emit chosen(lookup);
}

}  // namespace soldaon
