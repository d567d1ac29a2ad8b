// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaSnapshot.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/hanja/HanjaSchema.h"
#include "index/DbIndex.h"
#include "platform/CodePage949.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

using enum HanjaSchema::Field;
// A meaning text and its terminating zero fit this buffer.
constexpr int32_t kMeaningBuffer = HanjaSchema::kMaxMeaningBytes + 1;

// The key text of an entry: its key bytes up to the first zero, or npos when the key bytes
// hold none (no search text can match such a key).
size_t KeyTextLength(const uint8_t* key, int32_t keyLength) {
    const void* zero = std::memchr(key, 0, static_cast<size_t>(keyLength));
    return zero == nullptr ? std::string::npos
                           : static_cast<size_t>(static_cast<const uint8_t*>(zero) - key);
}

}  // namespace

HanjaSnapshot::HanjaSnapshot(DbTable& table, MemoFile& memo, DbIndex& index, int mode,
                             Origin origin)
    : mode_(mode), origin_(std::move(origin)) {
    const int32_t count = index.EntryCount();
    const int32_t keyLength = index.KeyLength();
    entries_.resize(static_cast<size_t>(std::max(count, 0)));
    std::vector<std::string> texts;
    for (int32_t p = 0; p < count; ++p) {
        const int32_t address = index.ReadEntry(p);
        if (address >= 0) {
            const uint8_t* key = index.EntryBuffer();
            const size_t length = KeyTextLength(key, keyLength);
            if (length != std::string::npos) texts.emplace_back(key, key + length);
        }
        ReadEntry(table, memo, address, entries_[static_cast<size_t>(p)]);
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    // Every key text the index holds gets the range the index's own search gives it; a text
    // it does not hold matches no entry.
    keys_.reserve(texts.size());
    for (std::string& text : texts) {
        KeyRange range;
        range.failed =
            index.FindRange(reinterpret_cast<const uint8_t*>(text.data()),
                            static_cast<int32_t>(text.size()), range.first, range.last) != 0;
        range.text = std::move(text);
        keys_.push_back(std::move(range));
    }
}

void HanjaSnapshot::ReadEntry(DbTable& table, MemoFile& memo, int32_t address, Entry& entry) {
    entry.state = EntryState::kNoRecord;
    std::fill(std::begin(entry.start), std::end(entry.start), static_cast<uint32_t>(texts_.size()));
    if (address < 0 || table.GotoRec(address) != 0) return;

    std::array<std::u16string, kParts> parts;
    auto decode = [&table, &parts](Part part, HanjaSchema::Field field) {
        const DbField* f = table.Field(field);
        cp949::DecodeAppend(f->Value(), static_cast<size_t>(f->Length()), parts[part]);
    };
    // The remaining strokes first: the radical search's filter looks at them even where the
    // meaning text cannot be read.
    decode(kRemaining, HanjaSchema::kRemaining);
    entry.state = EntryState::kNoMeaning;
    std::array<uint8_t, kMeaningBuffer> bytes{};
    const int32_t read =
        memo.ReadText(table.Field(kMeaning)->GetInt32(), bytes.data(), kMeaningBuffer);
    // "@" is one byte that no two-byte character of the code page holds, so the text is split
    // at its byte and each part decoded on its own, as the whole would decode.
    const auto* at = read < 0 ? nullptr
                              : static_cast<const uint8_t*>(
                                    std::memchr(bytes.data(), '@', static_cast<size_t>(read)));
    if (at != nullptr) {
        entry.state = EntryState::kSound;
        const auto gloss = static_cast<size_t>(at - bytes.data());
        cp949::DecodeAppend(bytes.data(), gloss, parts[kGloss]);
        cp949::DecodeAppend(at + 1, static_cast<size_t>(read) - gloss - 1, parts[kExplanation]);
        decode(kHanja, HanjaSchema::kHanja);
        decode(kTotal, HanjaSchema::kTotal);
        decode(kReading, HanjaSchema::kReading);
        decode(kRadical, HanjaSchema::kRadical);
    }
    for (int k = 0; k < kParts; ++k) {
        entry.start[k] = static_cast<uint32_t>(texts_.size());
        texts_ += parts[static_cast<size_t>(k)];
    }
    entry.start[kParts] = static_cast<uint32_t>(texts_.size());
}

std::u16string_view HanjaSnapshot::PartOf(const Entry& entry, Part part) const {
    return std::u16string_view(texts_).substr(entry.start[part],
                                              entry.start[part + 1] - entry.start[part]);
}

void HanjaSnapshot::CopyTo(const Entry& entry, FoundHanja& record) const {
    // assign keeps each string's room: a search into records used before allocates nothing.
    record.hanja.assign(PartOf(entry, kHanja));
    record.totalStrokes.assign(PartOf(entry, kTotal));
    record.reading.assign(PartOf(entry, kReading));
    record.gloss.assign(PartOf(entry, kGloss));
    record.remaining.assign(PartOf(entry, kRemaining));
    record.radical.assign(PartOf(entry, kRadical));
    record.explanation.assign(PartOf(entry, kExplanation));
}

HanjaLookup HanjaSnapshot::Search(const uint8_t* keyText, int32_t length,
                                  const std::u16string& filter,
                                  std::vector<FoundHanja>& records) const {
    const std::string_view text(reinterpret_cast<const char*>(keyText),
                                static_cast<size_t>(std::max(length, 0)));
    const auto key =
        std::lower_bound(keys_.begin(), keys_.end(), text,
                         [](const KeyRange& range, std::string_view t) { return range.text < t; });
    if (key == keys_.end() || key->text != text) {
        records.clear();
        return {HanjaStatus::kNothingFound, mode_, 0};
    }
    if (key->failed) {
        records.clear();
        return {HanjaStatus::kIndexError, mode_, 0};
    }
    // Last down to first, as the index gives them; the radical search keeps only those whose
    // remaining strokes are the filter.
    HanjaStatus status = HanjaStatus::kFound;
    size_t made = 0;
    for (int32_t p = key->last; p >= key->first; --p) {
        const Entry& entry = entries_[static_cast<size_t>(p)];
        if (entry.state == EntryState::kNoRecord) {
            status = HanjaStatus::kIndexError;
            break;
        }
        if (mode_ == kByRadical && PartOf(entry, kRemaining) != filter) continue;
        if (entry.state == EntryState::kNoMeaning) {
            status = HanjaStatus::kMemoError;
            break;
        }
        if (made == records.size()) records.emplace_back();
        CopyTo(entry, records[made]);
        ++made;
    }
    records.resize(made);
    return {status, mode_, key->last - key->first + 1};
}

HanjaSnapshots& HanjaSnapshots::Shared() {
    static HanjaSnapshots shared;
    return shared;
}

std::shared_ptr<const HanjaSnapshot> HanjaSnapshots::Find(const std::u16string& installDir,
                                                          int mode) const {
    if (mode < 0 || mode >= static_cast<int>(slots_.size())) return nullptr;
    const std::lock_guard<std::mutex> hold(mutex_);
    const Slot& slot = slots_[static_cast<size_t>(mode)];
    return slot.installDir == installDir ? slot.snapshot : nullptr;
}

void HanjaSnapshots::Keep(const std::u16string& installDir, int mode,
                          std::shared_ptr<const HanjaSnapshot> snapshot) {
    if (mode < 0 || mode >= static_cast<int>(slots_.size())) return;
    const std::lock_guard<std::mutex> hold(mutex_);
    Slot& slot = slots_[static_cast<size_t>(mode)];
    slot.installDir = installDir;
    slot.snapshot = std::move(snapshot);
}

}  // namespace soldaon
