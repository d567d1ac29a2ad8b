// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "core/search/HanjaSearch.h"

// The hits of one search as a list: one row per hit, saying what it is (한자 or 단어) and
// what it shows: "한자  學  배울 학 · 16획 · 아들자" (훈 and reading, total strokes, radical) or
// "단어  學校  학교 — 學 배울 학 · 校 학교 교" (the word read character by character, from the
// hanja dictionary, apart from its stored explanation).
//
// A text to read rather than to look up (hanja with Hangul or with spaces: a pasted
// sentence) gets a first row of its own, "글 읽기로 열기", which is no hit.
//
// The model holds its hits by value; their records point into the character table given to
// SetHits, which must outlive the next SetHits call.
namespace soldaon {

class SearchResultModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit SearchResultModel(QObject* parent = nullptr);

    void SetHits(const QString& query, std::vector<SearchHit> hits, const CharacterTable* table);
    // The hit of a row; null for the reading row.
    const SearchHit* HitAt(int row) const;
    // Whether the first row is "글 읽기로 열기".
    bool OffersReading() const { return offersReading_; }
    // Whether text is one to read rather than to look up.
    static bool IsTextToRead(const QString& text);
    // The text the hits were found for.
    const QString& Query() const { return query_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The text of a row as shown.
    QString RowText(int row) const;

  private:
    QString query_;
    std::vector<SearchHit> hits_;
    std::vector<QString> texts_;
    bool offersReading_ = false;
};

}  // namespace soldaon
