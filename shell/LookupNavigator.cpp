// SPDX-License-Identifier: MIT
#include "shell/LookupNavigator.h"

#include <utility>

namespace soldaon {

// Joins each change of the history or the favourites to a save and a signal. Show, Back and
// Forward move the history first, then save it and emit changed, and emit shown last, so a slot on
// shown already finds the new position.
LookupNavigator::LookupNavigator(std::string historyPath, std::string favouritesPath,
                                 QObject* parent)
    : QObject(parent),
      historyPath_(std::move(historyPath)),
      favouritesPath_(std::move(favouritesPath)) {
    if (!historyPath_.empty()) history_.Load(historyPath_);
    if (!favouritesPath_.empty()) favourites_.Load(favouritesPath_);
}

void LookupNavigator::Show(const Lookup& lookup) {
    history_.Visit(lookup);
    SaveHistory();
    emit shown(lookup);
}

void LookupNavigator::Back() {
    // When the history gives no lookup, nothing is saved and no signal goes out.
    if (const std::optional<Lookup> lookup = history_.Back()) {
        SaveHistory();
        emit shown(*lookup);
    }
}

void LookupNavigator::Forward() {
    if (const std::optional<Lookup> lookup = history_.Forward()) {
        SaveHistory();
        emit shown(*lookup);
    }
}

bool LookupNavigator::ToggleFavourite(const Lookup& lookup) {
    const bool now = favourites_.Toggle(lookup);
    if (!favouritesPath_.empty()) favourites_.Save(favouritesPath_);
    emit changed();
    return now;
}

void LookupNavigator::SaveHistory() {
    if (!historyPath_.empty()) history_.Save(historyPath_);
    // Emitted without a path too, so listeners also follow a history kept only in memory.
    emit changed();
}

}  // namespace soldaon
