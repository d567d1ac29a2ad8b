// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "core/user/LookupHistory.h"

// The user's way back and forward through what was looked up, the recent lookups and the
// favourites, kept in the user's data folder (history.tsv and favourites.tsv, each written
// whole and atomically at every change, so that a crash never loses earlier ones).
//
// Show(lookup) records a lookup and asks for it to be shown (shown signal); Back and Forward
// move through the history and ask the same, without recording. The navigator owns the
// history and the favourites; it shows nothing itself.
namespace soldaon {

class LookupNavigator : public QObject {
    Q_OBJECT

  public:
    // Reads the two files (missing files give empty lists). Empty paths: nothing is kept.
    explicit LookupNavigator(std::string historyPath = HistoryFilePath(),
                             std::string favouritesPath = FavouritesFilePath(),
                             QObject* parent = nullptr);

    void Show(const Lookup& lookup);
    void Back();
    void Forward();
    bool CanGoBack() const { return history_.CanGoBack(); }
    bool CanGoForward() const { return history_.CanGoForward(); }
    std::vector<Lookup> Recent(size_t count) const { return history_.Recent(count); }

    bool IsFavourite(const Lookup& lookup) const { return favourites_.Contains(lookup); }
    // Marks or unmarks; returns whether it is now a favourite.
    bool ToggleFavourite(const Lookup& lookup);
    const std::vector<Lookup>& FavouriteItems() const { return favourites_.items(); }

  signals:
    void shown(const soldaon::Lookup& lookup);
    // The history or the favourites changed.
    void changed();

  private:
    void SaveHistory();

    std::string historyPath_;
    std::string favouritesPath_;
    LookupHistory history_;
    Favourites favourites_;
};

}  // namespace soldaon
