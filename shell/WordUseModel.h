// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "core/words/HanjaWordIndex.h"

// The words that use a character, as the character card lists them: one row per word,
// "學校  학교" (the form and its Hangul). The rows' texts are made when a view asks for them,
// so that a view with uniform rows lays out and draws only the rows it shows however many
// words there are.
//
// The model holds its words by value.
namespace soldaon {

class WordUseModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit WordUseModel(QObject* parent = nullptr);

    void SetWords(std::vector<WordUse> words);
    const WordUse* WordAt(int row) const;
    // The text of a row as shown.
    QString RowText(int row) const;
    // The first row showing text, or -1.
    int RowOf(const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::vector<WordUse> words_;
};

}  // namespace soldaon
