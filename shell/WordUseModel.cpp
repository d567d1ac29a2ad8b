// SPDX-License-Identifier: MIT
#include "shell/WordUseModel.h"

namespace soldaon {

// Serves a moved-in list of words to Qt views, building a row's text from form and Hangul when
// asked; WordAt does the range check that RowText and, through it, RowOf rely on.
WordUseModel::WordUseModel(QObject* parent) : QAbstractListModel(parent) {}

void WordUseModel::SetWords(std::vector<WordUse> words) {
    beginResetModel();
    words_ = std::move(words);
    endResetModel();
}

// The pointer goes into words_, so it is good only until the next SetWords.
const WordUse* WordUseModel::WordAt(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return &words_[static_cast<size_t>(row)];
}

QString WordUseModel::RowText(int row) const {
    const WordUse* w = WordAt(row);
    if (w == nullptr) return {};
    return QString::fromStdU16String(w->form) + QStringLiteral("  ") +
           QString::fromStdU16String(w->word);
}

int WordUseModel::RowOf(const QString& text) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (RowText(row) == text) return row;
    }
    return -1;
}

int WordUseModel::rowCount(const QModelIndex& parent) const {
    // A list has no children: a valid parent must give 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(words_.size());
}

QVariant WordUseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return RowText(index.row());
    return {};
}

}  // namespace soldaon
