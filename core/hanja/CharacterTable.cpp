// SPDX-License-Identifier: MIT
#include "core/hanja/CharacterTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "core/app/Settings.h"
#include "core/hanja/HanjaCodes.h"
#include "core/hanja/HanjaLevels.h"
#include "core/hanja/HanjaSchema.h"
#include "core/hanja/NameCharacters.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

// A meaning text and its terminating zero fit this buffer.
constexpr int32_t kMeaningBuffer = HanjaSchema::kMaxMeaningBytes + 1;
using Field = HanjaSchema::Field;

// Yields 0 for text that does not start with a number in range, since from_chars skips no leading
// spaces and leaves value alone on failure. Text after the digits is ignored: "12 " gives 12, "
// 12" gives 0.
int Number(const DbField* field) {
    const std::string text = field->GetText();
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// True only for pure ASCII with at least one letter, so empty text, bare digits or punctuation,
// and anything containing Hangul or hanja are all refused.
bool IsLatinText(std::u16string_view text) {
    bool letter = false;
    for (char16_t c : text) {
        if (c >= 0x80) return false;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) letter = true;
    }
    return letter;
}

}  // namespace

std::vector<std::u16string> HanjaRecord::Glosses() const {
    std::vector<std::u16string> out;
    if (!gloss.empty()) out.push_back(gloss);
    // Without a separator find gives npos, and substr(0, npos) then takes the whole explanation as
    // the first part.
    const size_t slash = explanation.find(u" / ");
    const std::u16string_view first = std::u16string_view(explanation).substr(0, slash);
    // A first part that lists other readings or is already the English definition holds no
    // glosses, so the stored gloss alone is returned.
    if (first.find(u"다른 음:") == 0 || IsLatinText(first)) return out;
    size_t start = 0;
    while (start < first.size()) {
        size_t end = first.find(u", ", start);
        if (end == std::u16string_view::npos) end = first.size();
        std::u16string_view item = first.substr(start, end - start);
        // "즐길 락": the gloss, then the reading.
        const size_t space = item.rfind(u' ');
        // The difference of 2 means exactly one character follows the last space. For "즐길 락" the
        // size is 4 and the space is at 2, so 락 is dropped; an item ending in a longer word is
        // kept whole.
        if (space != std::u16string_view::npos && item.size() - space == 2 &&
            IsHangulSyllable(item.back())) {
            item = item.substr(0, space);
        }
        // The search also covers the gloss put in first, so a 대표훈 repeated in the explanation
        // appears once, at the front.
        if (!item.empty() && std::find(out.begin(), out.end(), item) == out.end()) {
            out.emplace_back(item);
        }
        // Steps over the two characters of ", ". After the last item end equals the size, so start
        // passes it and the loop ends.
        start = end + 2;
    }
    return out;
}

// Searches from the right, so of several parts only the last is tested. With no separator the
// whole explanation is tested, which covers a record that holds nothing but English.
std::u16string HanjaRecord::English() const {
    const size_t slash = explanation.rfind(u" / ");
    const std::u16string_view last = slash == std::u16string::npos
                                         ? std::u16string_view(explanation)
                                         : std::u16string_view(explanation).substr(slash + 3);
    return IsLatinText(last) ? std::u16string(last) : std::u16string();
}

char32_t CharacterTable::Unify(char32_t c) {
    return Unified(c);
}

// Everything is cleared up front and the dictionary's records are gathered in a local vector, so
// each early return leaves the members empty. The order matters: dictionary records first, then
// their lists, then the lookup maps, and last the name characters, which consult those maps.
CharacterTable::Status CharacterTable::Load(const std::u16string& installDir) {
    records_.clear();
    byCharacter_.clear();
    byReading_.clear();
    supplementaryByReading_.clear();
    dictionaryRecords_ = 0;

    DbTable table(DictionaryPath(installDir, HanjaSchema::kTableFile), HanjaSchema::kFieldCount);
    // Read-only, as every reader of the hanja dictionary: damage is reported, never repaired.
    if (!HanjaSchema::kRecord.DeclareIn(table) || table.OpenReadOnly() != 0) {
        return Status::kTableError;
    }
    MemoFile memo(DictionaryPath(installDir, HanjaSchema::kMemoFile));
    memo.SetBlockSize(HanjaSchema::kMemoBlockSize);
    if (memo.OpenReadOnly(MemoFile::kTextMode) != 0) return Status::kMemoError;
    const DbField* key = table.Field(Field::kReading);
    if (table.AttachIndex(DictionaryPath(installDir, HanjaSchema::kIndexFiles[0]), 0, key->Length(),
                          key->Value(), CompareWideText) != 0) {
        return Status::kIndexError;
    }
    DbIndex* index = table.Index(0);
    const int32_t count = index->EntryCount();
    std::vector<HanjaRecord> records;
    records.reserve(static_cast<size_t>(count));
    for (int32_t p = 0; p < count; ++p) {
        const int32_t address = index->ReadEntry(p);
        // GotoRec makes this the table's current record; the Field() reads below all take their
        // values from it.
        if (address < 0 || table.GotoRec(address) != 0) return Status::kTableError;
        std::array<uint8_t, kMeaningBuffer> bytes{};
        if (memo.ReadText(table.Field(Field::kMeaning)->GetInt32(), bytes.data(), kMeaningBuffer) <
            0) {
            return Status::kMemoError;
        }
        const std::u16string meaning = cp949::Decode(bytes.data(), bytes.size());
        const size_t at = meaning.find(u'@');
        // One meaning without "@" fails the whole load, even for a record that the length check
        // below would have skipped.
        if (at == std::u16string::npos) return Status::kBadText;

        HanjaRecord record;
        record.hanja = cp949::Decode(table.Field(Field::kHanja)->GetText());
        record.reading = cp949::Decode(table.Field(Field::kReading)->GetText());
        // Records whose hanja or reading is not exactly one UTF-16 unit are left out. The code
        // below relies on this when it takes hanja[0] and reading[0].
        if (record.hanja.size() != 1 || record.reading.size() != 1) continue;
        record.character = Unified(record.hanja[0]);
        record.gloss = meaning.substr(0, at);
        record.explanation = meaning.substr(at + 1);
        record.radical = Number(table.Field(Field::kRadical));
        record.remaining = Number(table.Field(Field::kRemaining));
        record.total = Number(table.Field(Field::kTotal));
        // The place in the index, not in records_: skipped records leave gaps, so the two can
        // differ.
        record.order = p;
        records.push_back(std::move(record));
    }
    // The lists are an addition: a folder without their table still has its characters.
    HanjaLevels levels;
    if (levels.Load(installDir)) {
        for (HanjaRecord& record : records) {
            // Looked up by the code as stored, not by the unified character, so two codes of one
            // hanja can carry different lists.
            if (const std::optional<HanjaLevel> level = levels.Of(cp949::Encode(record.hanja))) {
                record.educationList = level->educationList;
                record.nameList = level->nameList;
            }
        }
    }
    records_ = std::move(records);
    // The maps hold positions rather than pointers, because records_ still grows below and may
    // move its elements. Positions are added in ascending order, which keeps every list in index
    // order.
    for (size_t i = 0; i < records_.size(); ++i) {
        byCharacter_[records_[i].character].push_back(i);
        byReading_[records_[i].reading[0]].push_back(i);
    }
    dictionaryRecords_ = records_.size();
    // The name characters are an addition too, and only those the dictionary lacks.
    NameCharacters names;
    if (names.Load(installDir)) {
        for (const NameCharacter& n : names.characters()) {
            // Tested once per entry, before its readings are added, so all readings of a new
            // character join. A later entry for the same character is skipped.
            if (byCharacter_.count(n.character) != 0) continue;
            for (size_t k = 0; k < n.readings.size(); ++k) {
                HanjaRecord record;
                record.hanja = ToUtf16(n.character);
                record.character = n.character;
                record.reading = n.readings[k];
                // Glosses run parallel to readings: the same k must be valid in both.
                record.gloss = n.glosses[k];
                record.radical = n.radical;
                record.remaining = n.remaining;
                record.total = n.total;
                record.order = -1;
                record.educationList = n.educationList;
                record.nameList = n.nameList;
                record.supplementary = true;
                // The size before push_back is the position the new record is about to take, so
                // this line must come first.
                byCharacter_[record.character].push_back(records_.size());
                records_.push_back(std::move(record));
            }
        }
        // Reading lists: the dictionary's in index order, then these (RecordsRead).
        for (size_t i = dictionaryRecords_; i < records_.size(); ++i) {
            supplementaryByReading_[records_[i].reading[0]].push_back(i);
        }
    }
    return Status::kOk;
}

// The pointers lead into records_ and hold only until the next Load or the end of the table. An
// unknown character gives an empty list.
std::vector<const HanjaRecord*> CharacterTable::RecordsOf(char32_t c) const {
    std::vector<const HanjaRecord*> out;
    const auto it = byCharacter_.find(Unify(c));
    if (it == byCharacter_.end()) return out;
    for (size_t i : it->second) out.push_back(&records_[i]);
    return out;
}

std::vector<const HanjaRecord*> CharacterTable::RecordsRead(std::u16string_view syllable) const {
    std::vector<const HanjaRecord*> out;
    // Anything but a single UTF-16 unit, the empty text included, finds nothing.
    if (syllable.size() != 1) return out;
    const auto it = byReading_.find(syllable[0]);
    if (it != byReading_.end()) {
        // The reading page lists the last matching index entry first.
        for (auto i = it->second.rbegin(); i != it->second.rend(); ++i) {
            out.push_back(&records_[*i]);
        }
    }
    // These keep their stored order, unlike the reversed list above: dictionary positions 4, 5, 6
    // and supplementary 90, 91 come out as 6, 5, 4, 90, 91.
    const auto more = supplementaryByReading_.find(syllable[0]);
    if (more != supplementaryByReading_.end()) {
        for (size_t i : more->second) out.push_back(&records_[i]);
    }
    return out;
}

}  // namespace soldaon
