// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the user looked up, and the two lists kept of it across runs: the history with its
// back and forward, and the favourites.
namespace soldaon {

struct Lookup {
    enum class Kind { kHanja, kWord };
    Kind kind = Kind::kHanja;
    std::u16string text;  // the character, or the word's hanja form
    std::u16string word;  // the word in Hangul (kWord), else empty

    bool operator==(const Lookup& other) const {
        return kind == other.kind && text == other.text && word == other.word;
    }
};

// Lines "한자<TAB>TEXT" and "단어<TAB>TEXT<TAB>WORD", UTF-8; lines that are not lookups are
// skipped when read.
std::string FormatLookup(const Lookup& lookup);
std::optional<Lookup> ParseLookup(std::string_view line);

// The lookups in the order made, with a place in them that Back and Forward move.
//
// Invariants: at most kMaxEntries entries (the oldest go first); the place is an entry's index,
// or -1 when there are none. Visit drops the entries after the place, as a browser does, and
// makes the new one the place; visiting the lookup at the place again changes nothing.
// Load and Save keep the entries and the place in one file ("#place N" first), written
// atomically (UserDataFile.h).
class LookupHistory {
  public:
    static constexpr size_t kMaxEntries = 1000;

    void Visit(const Lookup& lookup);
    bool CanGoBack() const { return place_ > 0; }
    bool CanGoForward() const { return place_ + 1 < static_cast<long>(entries_.size()); }
    // Moves the place and gives the lookup there, or nothing at the end.
    std::optional<Lookup> Back();
    std::optional<Lookup> Forward();
    std::optional<Lookup> Current() const;
    // The most recent distinct lookups, newest first, at most count.
    std::vector<Lookup> Recent(size_t count) const;
    const std::vector<Lookup>& entries() const { return entries_; }

    bool Load(const std::string& hostPath);
    bool Save(const std::string& hostPath) const;

  private:
    std::vector<Lookup> entries_;
    long place_ = -1;
};

// The lookups the user marked with a star, in the order marked. Each at most once.
class Favourites {
  public:
    bool Contains(const Lookup& lookup) const;
    // Marks or unmarks; returns whether it is now a favourite.
    bool Toggle(const Lookup& lookup);
    void Add(const Lookup& lookup);
    void Remove(const Lookup& lookup);
    const std::vector<Lookup>& items() const { return items_; }

    bool Load(const std::string& hostPath);
    bool Save(const std::string& hostPath) const;

  private:
    std::vector<Lookup> items_;
};

// The files in the user's data folder: history.tsv and favourites.tsv.
std::string HistoryFilePath();
std::string FavouritesFilePath();

}  // namespace soldaon
