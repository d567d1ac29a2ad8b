// SPDX-License-Identifier: MIT
#include "core/user/LookupHistory.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/app/TextFields.h"
#include "core/app/UserDataFile.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Turns lookups into tab-separated lines and back, and keeps the history and the favourites in
// memory between loads and saves. Both lists load through LoadLookups, which hands each line to
// ParseLookup, and save by joining FormatLookup lines into one string for a single atomic write. A
// failed read leaves the list in memory as it was. The history also carries its place, which
// Visit, Back, Forward and Load keep within the entries.
constexpr std::string_view kHanjaTag = "한자";
constexpr std::string_view kWordTag = "단어";
constexpr std::string_view kPlaceTag = "#place ";

// Calls line(text) for each line of bytes (without its "\n" or "\r\n").
template <typename Line>
void ForEachLine(std::string_view bytes, Line line) {
    while (!bytes.empty()) {
        // Without a final "\n", find gives npos and the minimum takes the rest as the last line;
        // the minimum below likewise keeps the removal within bytes.
        const size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view text = bytes.substr(0, end);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        line(text);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
}

// False only when the file cannot be read, and lookups is then untouched. Favourites pass a null
// place, so a place line is passed over.
bool LoadLookups(const std::string& hostPath, std::vector<Lookup>& lookups, long* place) {
    std::string bytes;
    if (!ReadWholeFile(hostPath, bytes)) return false;
    lookups.clear();
    ForEachLine(bytes, [&](std::string_view line) {
        if (line.substr(0, kPlaceTag.size()) == kPlaceTag) {
            if (place != nullptr) {
                const std::string_view digits = line.substr(kPlaceTag.size());
                // from_chars leaves *place alone when there is no number to read, so the caller's
                // starting value stands.
                std::from_chars(digits.data(), digits.data() + digits.size(), *place);
            }
            return;
        }
        if (std::optional<Lookup> lookup = ParseLookup(line)) lookups.push_back(*lookup);
    });
    return true;
}

}  // namespace

std::string FormatLookup(const Lookup& lookup) {
    if (lookup.kind == Lookup::Kind::kHanja) {
        return std::string(kHanjaTag) + '\t' + Utf16ToUtf8(lookup.text);
    }
    return std::string(kWordTag) + '\t' + Utf16ToUtf8(lookup.text) + '\t' +
           Utf16ToUtf8(lookup.word);
}

std::optional<Lookup> ParseLookup(std::string_view line) {
    const std::vector<std::string_view> parts = SplitFields(line, '\t');
    Lookup lookup;
    // The field count must match exactly: a character line with a third field is no lookup. The
    // kind is not set here because kHanja is the default.
    if (parts.size() == 2 && parts[0] == kHanjaTag && !parts[1].empty()) {
        lookup.text = Utf8ToUtf16(parts[1]);
        return lookup;
    }
    if (parts.size() == 3 && parts[0] == kWordTag && !parts[1].empty() && !parts[2].empty()) {
        lookup.kind = Lookup::Kind::kWord;
        lookup.text = Utf8ToUtf16(parts[1]);
        lookup.word = Utf8ToUtf16(parts[2]);
        return lookup;
    }
    return std::nullopt;
}

void LookupHistory::Visit(const Lookup& lookup) {
    if (const std::optional<Lookup> current = Current(); current && *current == lookup) return;
    // Cuts everything after the place; at -1 this empties the list. With A, B, C and place 1,
    // visiting D leaves A, B, D and place 2.
    entries_.resize(static_cast<size_t>(place_ + 1));
    entries_.push_back(lookup);
    if (entries_.size() > kMaxEntries) {
        entries_.erase(entries_.begin(),
                       entries_.begin() + static_cast<long>(entries_.size() - kMaxEntries));
    }
    // Taken from the size after trimming, since the erase above shifts every index.
    place_ = static_cast<long>(entries_.size()) - 1;
}

std::optional<Lookup> LookupHistory::Back() {
    if (!CanGoBack()) return std::nullopt;
    --place_;
    return Current();
}

std::optional<Lookup> LookupHistory::Forward() {
    if (!CanGoForward()) return std::nullopt;
    ++place_;
    return Current();
}

std::optional<Lookup> LookupHistory::Current() const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (place_ < 0 || place_ >= static_cast<long>(entries_.size())) return std::nullopt;
    return entries_[static_cast<size_t>(place_)];
}

std::vector<Lookup> LookupHistory::Recent(size_t count) const {
    std::vector<Lookup> recent;
    // Walks from the end of the list, not from the place, so entries ahead of the place count too.
    // A, B, A gives A, B.
    for (auto it = entries_.rbegin(); it != entries_.rend() && recent.size() < count; ++it) {
        if (std::find(recent.begin(), recent.end(), *it) == recent.end()) recent.push_back(*it);
    }
    return recent;
}

bool LookupHistory::Load(const std::string& hostPath) {
    std::vector<Lookup> lookups;
    long place = -1;
    if (!LoadLookups(hostPath, lookups, &place)) return false;
    if (lookups.size() > kMaxEntries) {
        lookups.erase(lookups.begin(),
                      lookups.begin() + static_cast<long>(lookups.size() - kMaxEntries));
    }
    entries_ = std::move(lookups);
    const long last = static_cast<long>(entries_.size()) - 1;
    // A missing or out-of-range place becomes the last entry: 3 entries with "#place 7" give 2.
    // With no entries last is -1, the empty state.
    place_ = place < 0 || place > last ? last : place;
    return true;
}

bool LookupHistory::Save(const std::string& hostPath) const {
    std::string bytes = std::string(kPlaceTag) + std::to_string(place_) + '\n';
    for (const Lookup& lookup : entries_) bytes += FormatLookup(lookup) + '\n';
    return WriteFileAtomically(hostPath, bytes);
}

bool Favourites::Contains(const Lookup& lookup) const {
    return std::find(items_.begin(), items_.end(), lookup) != items_.end();
}

bool Favourites::Toggle(const Lookup& lookup) {
    if (Contains(lookup)) {
        Remove(lookup);
        return false;
    }
    Add(lookup);
    return true;
}

void Favourites::Add(const Lookup& lookup) {
    if (!Contains(lookup)) items_.push_back(lookup);
}

void Favourites::Remove(const Lookup& lookup) {
    items_.erase(std::remove(items_.begin(), items_.end(), lookup), items_.end());
}

bool Favourites::Load(const std::string& hostPath) {
    std::vector<Lookup> lookups;
    if (!LoadLookups(hostPath, lookups, nullptr)) return false;
    items_.clear();
    // Going through Add drops duplicate lines, keeping the first one's position.
    for (const Lookup& lookup : lookups) Add(lookup);
    return true;
}

bool Favourites::Save(const std::string& hostPath) const {
    std::string bytes;
    for (const Lookup& lookup : items_) bytes += FormatLookup(lookup) + '\n';
    return WriteFileAtomically(hostPath, bytes);
}

std::string HistoryFilePath() {
    const std::string folder = UserDataFolder();
    // An empty folder gives an empty path, not "/history.tsv" at the root.
    return folder.empty() ? std::string() : folder + "/history.tsv";
}

std::string FavouritesFilePath() {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "/favourites.tsv";
}

}  // namespace soldaon
