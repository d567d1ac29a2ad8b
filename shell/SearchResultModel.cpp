// SPDX-License-Identifier: MIT
#include "shell/SearchResultModel.h"

#include "core/hanja/HanjaCodes.h"
#include "core/search/CharacterInfo.h"
#include "hanja/RadicalTable.h"

namespace soldaon {

namespace {

// Holds the hits of one search and the finished text of each row for a list view. SetHits replaces
// everything inside one model reset, and the view then reads the prepared texts through data and
// RowText. When the query is a text to read, an extra row stands first, so texts_ is one longer
// than hits_ and a row number must go through HitAt to reach its hit.
QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

SearchResultModel::SearchResultModel(QObject* parent) : QAbstractListModel(parent) {}

// 學校에 and 學 校 are texts to read, 學校 is not. Trimming keeps a stray space at either end from
// counting, and Latin letters or punctuation count for neither side.
bool SearchResultModel::IsTextToRead(const QString& text) {
    bool hanja = false, other = false;
    for (char32_t c : text.trimmed().toStdU32String()) {
        if (IsHanjaCode(c)) {
            hanja = true;
        } else if (IsHangulSyllable(c) || c == U' ' || c == U'\n' || c == U'\t') {
            other = true;
        }
    }
    return hanja && other;
}

void SearchResultModel::SetHits(const QString& query, std::vector<SearchHit> hits,
                                const CharacterTable* table) {
    beginResetModel();
    query_ = query;
    hits_ = std::move(hits);
    texts_.clear();
    offersReading_ = IsTextToRead(query);
    if (offersReading_) texts_.push_back(QStringLiteral("글 읽기로 열기"));
    for (const SearchHit& hit : hits_) {
        QString text;
        if (hit.kind == SearchHit::Kind::kHanja) {
            const HanjaRecord& r = *hit.record;
            // The first arg call fills %1 to %3 together, and each later one fills the lowest
            // number left: the strokes land in %4 and the radical's name in %5, so the order of
            // the calls matters.
            text =
                QStringLiteral("한자  %1  %2 %3 · %4획 · %5")
                    .arg(Q(r.hanja), Q(r.gloss), Q(r.reading))
                    .arg(r.total)
                    .arg(QString::fromUtf16(RadicalName(r.radical).data(),
                                            static_cast<qsizetype>(RadicalName(r.radical).size())));
            // The matched text is added only where the row does not already show it as the gloss.
            if (!hit.matched.empty() && hit.matched != r.gloss) {
                text += QStringLiteral("  (%1)").arg(Q(hit.matched));
            }
        } else {
            text = QStringLiteral("단어  %1  %2").arg(Q(hit.form), Q(hit.word));
            if (table != nullptr) {
                text += QStringLiteral(" — ") +
                        Q(ReadByCharacterText(ReadByCharacter(*table, hit.word, hit.form)));
            }
        }
        texts_.push_back(text);
    }
    endResetModel();
}

const SearchHit* SearchResultModel::HitAt(int row) const {
    // With the reading row present, row 0 becomes -1 and gives null, and row 1 gives hits_[0].
    if (offersReading_) --row;
    if (row < 0 || row >= static_cast<int>(hits_.size())) return nullptr;
    return &hits_[static_cast<size_t>(row)];
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return RowText(index.row());
        default:
            return {};
    }
}

QString SearchResultModel::RowText(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return texts_[static_cast<size_t>(row)];
}

}  // namespace soldaon
