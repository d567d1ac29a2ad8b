// SPDX-License-Identifier: MIT
#include "core/user/CardExport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "core/hanja/HanjaCodes.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "core/search/CharacterInfo.h"
#include "core/words/KeySlots.h"
#include "core/words/WordCheck.h"
#include "core/words/WordSchema.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

constexpr std::u16string_view kBreak = u"<br>";

// A field as written: line breaks as "<br>", a tab as a space, and every hanja at its unified
// code (a compatibility ideograph of code page 949, such as 樂 U+F914 read 낙, is a code the
// flash-card program and its fonts know only as a duplicate).
std::u16string ToField(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = UnifiedIdeograph(text[i]);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += kBreak;
        } else {
            out += c == u'\t' ? u' ' : c;
        }
    }
    return out;
}

// A field of a line as text, each "<br>" a line break. The "<br>" are found in the UTF-8 bytes:
// they are ASCII, and the reading of UTF-8 gives every ASCII byte as itself, never as part of
// another character, so this is the same as looking for them in the decoded text.
std::u16string FromField(std::string_view field) {
    constexpr std::string_view kBreakBytes = "<br>";
    size_t at = field.find(kBreakBytes);
    if (at == std::string_view::npos) return Utf8ToUtf16(field);
    std::u16string out;
    out.reserve(field.size());
    for (;;) {
        out += Utf8ToUtf16(field.substr(0, at));
        if (at == std::string_view::npos) return out;
        out += u"\r\n";
        field.remove_prefix(at + kBreakBytes.size());
        at = field.find(kBreakBytes);
    }
}

// One hanja of code page 949 for each syllable of word, as the registration page makes them.
bool FormFits(const std::u16string& word, const std::u16string& form) {
    if (form.size() != word.size()) return false;
    for (char16_t c : form) {
        const uint16_t code = cp949::EncodeChar(c);
        if (code < 0xCAA1 || code > 0xFDFE) return false;
    }
    return true;
}

}  // namespace

std::string FormatCards(const std::vector<Card>& cards) {
    std::string out;
    for (const Card& card : cards) {
        out += Utf16ToUtf8(ToField(card.word)) + '\t' + Utf16ToUtf8(ToField(card.form)) + '\t' +
               Utf16ToUtf8(ToField(card.explanation)) + '\t' + Utf16ToUtf8(ToField(card.readings)) +
               '\n';
    }
    return out;
}

namespace {

// Text for an HTML field: <, >, & and " escaped, line breaks as <br>, a tab as a space, every
// hanja at its unified code.
std::string Html(const std::u16string& text) {
    std::string out;
    for (const char c : Utf16ToUtf8(ToField(text))) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    // ToField wrote each line break as "<br>", which the escaping above turned to text.
    for (size_t at = out.find("&lt;br&gt;"); at != std::string::npos;
         at = out.find("&lt;br&gt;", at + 4)) {
        out.replace(at, 10, "<br>");
    }
    return out;
}

}  // namespace

std::string AnkiGuid(const Card& card) {
    const std::string key = Utf16ToUtf8(card.word + u'\t' + UnifiedText(card.form));
    uint64_t h = 14695981039346656037u;  // FNV-1a
    for (const char c : key) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211u;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string guid = "sd";
    for (int shift = 60; shift >= 0; shift -= 4) guid += kDigits[(h >> shift) & 0xF];
    return guid;
}

std::string FormatAnkiCards(const std::vector<Card>& cards) {
    std::string out =
        "#separator:tab\n#html:true\n#notetype:Basic\n#deck:솔다온\n"
        "#columns:GUID\tFront\tBack\tTags\n#guid column:1\n#tags column:4\n";
    for (const Card& card : cards) {
        std::string back = "<div>" + Html(card.word) + "</div>";
        // A word's breakdown "學 배울 학 · 校 학교 교" as a list; a character's readings as they
        // are.
        const std::u16string_view kDot = u" · ";
        if (!card.readings.empty() &&
            (card.readings.find(kDot) != std::u16string::npos || card.word.size() > 1)) {
            back += "<ul>";
            std::u16string_view rest = card.readings;
            while (!rest.empty()) {
                const size_t cut = std::min(rest.find(kDot), rest.size());
                back += "<li>" + Html(std::u16string(rest.substr(0, cut))) + "</li>";
                rest.remove_prefix(std::min(rest.size(), cut + kDot.size()));
            }
            back += "</ul>";
        } else if (!card.readings.empty()) {
            back += "<div>" + Html(card.readings) + "</div>";
        }
        if (!card.explanation.empty()) back += "<div>" + Html(card.explanation) + "</div>";
        out += AnkiGuid(card) + '\t' + Html(card.form) + '\t' + back + "\tsoldaon\n";
    }
    return out;
}

bool ParseCardLine(std::string_view line, int number, Card& card) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') return false;
    // Tab-separated fields, else at most three separated by colons; a card keeps four.
    const char separator = line.find('\t') == std::string_view::npos ? ':' : '\t';
    const size_t most = separator == ':' ? 3 : std::string_view::npos;
    card = Card();
    std::u16string* const kept[] = {&card.word, &card.form, &card.explanation, &card.readings};
    size_t fields = 0;
    size_t start = 0;
    for (;;) {
        const size_t cut = fields + 1 < most ? line.find(separator, start) : std::string_view::npos;
        if (fields < std::size(kept)) *kept[fields] = FromField(line.substr(start, cut - start));
        ++fields;
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (fields < 2) return false;
    card.line = number;
    return true;
}

std::vector<Card> ParseCards(std::string_view text) {
    std::vector<Card> cards;
    cards.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (int number = 1; !text.empty(); ++number) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        Card card;
        if (ParseCardLine(line, number, card)) cards.push_back(std::move(card));
    }
    return cards;
}

Card CardFor(const CharacterTable& table, WordDictionary* words, const Lookup& lookup) {
    Card card;
    if (lookup.kind == Lookup::Kind::kWord) {
        card.word = lookup.word;
        card.form = lookup.text;
        card.readings = ReadByCharacterText(ReadByCharacter(table, lookup.word, lookup.text));
        int32_t first = -1;
        int32_t last = -1;
        // An index that cannot be read leaves the card without an explanation (first and last
        // stay -1), as an entry that cannot be read does.
        if (words != nullptr && words->FindWord(lookup.word, first, last) != WordStatus::kOk) {
            first = last = -1;
        }
        for (int32_t p = first; p >= 0 && p <= last; ++p) {
            WordEntry entry;
            if (words->EntryAt(p, entry) != WordStatus::kOk) break;
            // The entry as stored: its form may use another code of a character (樂 read 낙).
            if (UnifiedText(entry.form) == UnifiedText(lookup.text)) {
                card.form = entry.form;
                card.explanation = entry.explanation;
                break;
            }
        }
        return card;
    }
    CharacterInfo info;
    card.form = lookup.text;
    const std::u32string points = CodePoints(lookup.text);
    if (points.size() == 1 && DescribeCharacter(table, points[0], nullptr, info)) {
        card.word = info.readings.front().reading;
        card.form = info.character;
        card.readings = info.ReadingsText();
        card.explanation = info.explanation;
    }
    return card;
}

std::vector<Card> CardsFor(const CharacterTable& table, const std::u16string& folder,
                           const std::vector<Lookup>& lookups) {
    WordDictionary words(WordDictionaryPaths::In(folder));
    const bool open =
        words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) == WordStatus::kOk;
    std::vector<Card> cards;
    cards.reserve(lookups.size());
    for (const Lookup& lookup : lookups)
        cards.push_back(CardFor(table, open ? &words : nullptr, lookup));
    return cards;
}

namespace {

// Calls entry(word, entry) for every entry of an open dictionary, in index order; stops at an
// entry that cannot be read (kBadText) and gives its status.
template <typename Entry>
WordStatus ForEachEntry(WordDictionary& words, Entry entry) {
    const int32_t count = words.WordCount();
    for (int32_t p = 0; p < count; ++p) {
        const int32_t address = words.AddressAt(p);
        std::u16string word;
        WordEntry e;
        if (address < 0) return WordStatus::kBadPosition;
        if (const WordStatus s = words.RecordAt(address, word, e); s != WordStatus::kOk) return s;
        entry(word, e);
    }
    return WordStatus::kOk;
}

}  // namespace

bool OwnWordCards(const CharacterTable& table, const std::u16string& folder,
                  const std::u16string& reference, std::vector<Card>& cards, WordStatus* status) {
    cards.clear();
    std::unordered_set<std::u16string> known;
    {
        WordDictionary shipped(WordDictionaryPaths::In(reference));
        WordStatus s = shipped.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith);
        if (s == WordStatus::kOk) {
            s = ForEachEntry(shipped, [&](const std::u16string& word, const WordEntry& entry) {
                known.insert(word + u'\t' + UnifiedText(entry.form));
            });
        }
        if (s != WordStatus::kOk) {
            if (status != nullptr) *status = s;
            return false;
        }
    }
    WordDictionary words(WordDictionaryPaths::In(folder));
    WordStatus s = words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith);
    if (s == WordStatus::kOk) {
        s = ForEachEntry(words, [&](const std::u16string& word, const WordEntry& entry) {
            if (known.count(word + u'\t' + UnifiedText(entry.form)) != 0) return;
            cards.push_back({word, entry.form, entry.explanation,
                             ReadByCharacterText(ReadByCharacter(table, word, entry.form))});
        });
    }
    if (status != nullptr) *status = s;
    if (s != WordStatus::kOk) cards.clear();
    return s == WordStatus::kOk;
}

namespace {

// A word and a form as one value, the same for the form at any code of its characters: the
// word, "@", and the form with UnifiedIdeograph applied to each unit (which is UnifiedText:
// only compatibility ideographs change, and each is one unit), zero-padded. For a word of a
// word card and a form of the same length.
using FormKey = std::array<char16_t, 2 * kMaxWordLength + 1>;

FormKey KeyOf(std::u16string_view word, std::u16string_view form) {
    FormKey key{};
    std::copy(word.begin(), word.end(), key.begin());
    key[word.size()] = u'@';
    for (size_t i = 0; i < form.size(); ++i) key[word.size() + 1 + i] = UnifiedIdeograph(form[i]);
    return key;
}

// The keys met so far, each once.
class FormKeySet {
  public:
    explicit FormKeySet(size_t most) : slots_(most) { keys_.reserve(most); }

    // Adds key; false when it was there already.
    bool Insert(const FormKey& key) {
        size_t& slot = slots_.Slot(Bytes(key), [this](size_t k) { return Bytes(keys_[k]); });
        if (slot != Slots::kEmpty) return false;
        slot = keys_.size();
        keys_.push_back(key);
        return true;
    }

  private:
    using Slots = KeySlots<sizeof(FormKey)>;

    static const uint8_t* Bytes(const FormKey& key) {
        return reinterpret_cast<const uint8_t*>(key.data());
    }

    std::vector<FormKey> keys_;
    Slots slots_;
};

}  // namespace

ImportReport ImportCards(WordDictionary& words, const std::vector<Card>& cards) {
    ImportReport report;
    std::vector<const Card*> candidates;
    for (const Card& card : cards) {
        if (card.word.size() == 1) {
            ++report.skipped;
        } else if (WordCheckMessage(card.word) != nullptr || !FormFits(card.word, card.form) ||
                   !cp949::CanEncode(card.explanation) ||
                   cp949::EncodedLength(card.form) + 1 + cp949::EncodedLength(card.explanation) >
                       static_cast<size_t>(WordDictionary::kMaxTextBytes)) {
            ++report.refused;
        } else {
            candidates.push_back(&card);
        }
    }
    // The forms already there for each word, from one pass over the index; an entry whose
    // text cannot be read holds no form. A form of another length than its word's is none
    // a card can have.
    std::vector<std::u16string> wordsWanted;
    wordsWanted.reserve(candidates.size());
    for (const Card* card : candidates) wordsWanted.push_back(card->word);
    const std::vector<std::pair<size_t, int32_t>> matches = words.MatchWords(wordsWanted);
    FormKeySet present(matches.size() + candidates.size());
    int32_t last = -1;  // the matches of one entry come together, in index order
    for (const auto& [number, position] : matches) {
        if (position == last) continue;
        last = position;
        WordEntry entry;
        if (words.EntryAt(position, entry) == WordStatus::kOk &&
            entry.form.size() == wordsWanted[number].size()) {
            present.Insert(KeyOf(wordsWanted[number], entry.form));
        }
    }
    std::vector<NewWordEntry> added;
    added.reserve(candidates.size());
    for (const Card* card : candidates) {
        if (!present.Insert(KeyOf(card->word, card->form))) {
            ++report.present;
            continue;
        }
        added.push_back({card->word, card->form, card->explanation});
    }
    const WordStatus status = words.AddEntries(added);
    if (status != WordStatus::kOk) {
        report.failure = status;
        return report;
    }
    report.added = static_cast<int>(added.size());
    return report;
}

namespace {

// An item of a run: the word's sort key (its UTF-16 units, four to a 64-bit number, the first
// unit highest, each number big-endian), the card's sequence number (big-endian), so that
// comparing the first kOrderBytes bytes orders by word as the index does and then by the order
// given; the word in code page 949, zero-padded; the text's length (16 bits) and the text
// (the form, "@", the explanation, in code page 949).
constexpr size_t kUnitBytes = 32;
constexpr size_t kOrderBytes = kUnitBytes + 4;
constexpr size_t kWordAt = kOrderBytes;
constexpr size_t kLengthAt = kWordAt + WordSchema::kKeyLength;
constexpr size_t kItemHead = kLengthAt + 2;
constexpr size_t kMostItem = kItemHead + WordSchema::kMaxTextBytes;
// The buffer of each run while they are merged.
constexpr size_t kReadBytes = 256 << 10;
constexpr int64_t kMemoPayload = WordSchema::kMemoBlockSize - 4;

size_t ItemSize(const uint8_t* item) {
    return kItemHead + (item[kLengthAt] | (size_t{item[kLengthAt + 1]} << 8));
}

std::string_view ItemWord(const uint8_t* item) {
    const auto* word = reinterpret_cast<const char*>(item + kWordAt);
    return {word, strnlen(word, WordSchema::kKeyLength)};
}

std::string_view ItemText(const uint8_t* item) {
    return {reinterpret_cast<const char*>(item + kItemHead), ItemSize(item) - kItemHead};
}

// One run of the spill file, read a buffer at a time; the current item is whole in the buffer.
class RunReader {
  public:
    RunReader(const File& file, int64_t start, int64_t end)
        : file_(&file), next_(start), end_(end) {}
    // The current item, or null at the run's end; *failed on a read that fails.
    const uint8_t* Current(bool* failed) {
        if (at_ + kItemHead > held_ || at_ + ItemSize(buffer_.data() + at_) > held_) {
            if (!Refill()) *failed = true;
        }
        if (at_ == held_) return nullptr;
        return buffer_.data() + at_;
    }
    void Advance() { at_ += ItemSize(buffer_.data() + at_); }

  private:
    bool Refill() {
        const size_t keep = held_ - at_;
        if (buffer_.size() < kReadBytes) buffer_.resize(kReadBytes);
        std::memmove(buffer_.data(), buffer_.data() + at_, keep);
        at_ = 0;
        held_ = keep;
        const size_t want = static_cast<size_t>(
            std::min<int64_t>(end_ - next_, static_cast<int64_t>(buffer_.size() - keep)));
        if (want > 0 && !file_->ReadAt(next_, buffer_.data() + keep, static_cast<int64_t>(want))) {
            return false;
        }
        next_ += static_cast<int64_t>(want);
        held_ += want;
        return true;
    }

    const File* file_;
    int64_t next_;
    int64_t end_;
    std::vector<uint8_t> buffer_;
    size_t at_ = 0;
    size_t held_ = 0;
};

// The spill file's surviving items, in order, for AddSortedEntries.
class SpillSource : public SortedEntrySource {
  public:
    SpillSource(const File& file, int64_t start, int64_t end) : reader_(file, start, end) {}
    int Next(std::string& word, std::string& text) override {
        const uint8_t* item = reader_.Current(&failed_);
        if (failed_) return -1;
        if (item == nullptr) return 0;
        word.assign(ItemWord(item));
        text.assign(ItemText(item));
        reader_.Advance();
        return 1;
    }

    // True once a read of the work file failed.
    bool Failed() const { return failed_; }

  private:
    RunReader reader_;
    bool failed_ = false;
};

bool WriteAll(File& file, const uint8_t* data, size_t size) {
    return file.Write(data, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
}

// The work file's stem: beside the table, named after it (WordDic.import.PID-N).
std::string SpillStem(const WordDictionaryPaths& paths) {
    constexpr std::string_view kTableEnd = ".dat";
    const std::string& table = paths.table;
    if (table.ends_with(kTableEnd))
        return table.substr(0, table.size() - kTableEnd.size()) + ".import";
    return table + ".import";
}

}  // namespace

CardImport::CardImport(WordDictionary& words, Limits limits)
    : words_(words), limits_(limits), spill_(SpillStem(words.Paths())) {
    if (!spill_.Create()) Fail();
}

CardImport::~CardImport() = default;

void CardImport::Fail() {
    failed_ = true;
    report_.failure = WordStatus::kWriteFailed;
    report_.workFile = spill_.path().empty() ? SpillStem(words_.Paths()) : spill_.path();
}

bool CardImport::Add(const Card& card) {
    if (card.word.size() == 1) {
        ++report_.skipped;
        return !failed_;
    }
    if (WordCheckMessage(card.word) != nullptr || !FormFits(card.word, card.form) ||
        !cp949::CanEncode(card.explanation) ||
        cp949::EncodedLength(card.form) + 1 + cp949::EncodedLength(card.explanation) >
            static_cast<size_t>(WordDictionary::kMaxTextBytes)) {
        ++report_.refused;
        return !failed_;
    }
    if (failed_) return false;
    const std::string word = cp949::Encode(card.word);
    std::string text = cp949::Encode(card.form);
    text += '@';
    text += cp949::Encode(card.explanation);
    const size_t at = arena_.size();
    arena_.resize(at + kItemHead + text.size(), 0);
    uint8_t* item = arena_.data() + at;
    const char16_t* pairs = cp949::PairTable();
    const auto* p = reinterpret_cast<const uint8_t*>(word.data());
    const auto* end = p + word.size();
    std::array<uint64_t, kUnitBytes / 8> units{};
    for (size_t unit = 0; p < end && *p != 0 && unit < 4 * units.size(); ++unit) {
        const uint64_t c = cp949::DecodeNextIn(pairs, p, end);
        units[unit / 4] |= c << (16 * (3 - unit % 4));
    }
    for (size_t i = 0; i < units.size(); ++i) {
        for (size_t b = 0; b < 8; ++b)
            item[8 * i + b] = static_cast<uint8_t>(units[i] >> (56 - 8 * b));
    }
    const auto n = static_cast<uint32_t>(sequence_++);
    for (size_t b = 0; b < 4; ++b) item[kUnitBytes + b] = static_cast<uint8_t>(n >> (24 - 8 * b));
    std::memcpy(item + kWordAt, word.data(), word.size());
    item[kLengthAt] = static_cast<uint8_t>(text.size());
    item[kLengthAt + 1] = static_cast<uint8_t>(text.size() >> 8);
    std::memcpy(item + kItemHead, text.data(), text.size());
    items_.push_back(static_cast<uint32_t>(at));
    if (arena_.size() >= limits_.runBytes && !WriteRun()) Fail();
    return !failed_;
}

bool CardImport::WriteRun() {
    if (items_.empty()) return true;
    const uint8_t* base = arena_.data();
    std::sort(items_.begin(), items_.end(), [base](uint32_t a, uint32_t b) {
        return std::memcmp(base + a, base + b, kOrderBytes) < 0;
    });
    File& spill = spill_.file();
    const int64_t start = spill.Position();
    for (uint32_t at : items_) {
        if (!WriteAll(spill, base + at, ItemSize(base + at))) return false;
    }
    runs_.emplace_back(start, spill.Position());
    arena_.clear();
    items_.clear();
    return true;
}

ImportReport CardImport::Finish() {
    if (failed_ || !WriteRun() || !spill_.file().Flush()) {
        Fail();
        return report_;
    }
    ImportReport report = report_;
    arena_.shrink_to_fit();
    items_.shrink_to_fit();
    File& spill = spill_.file();
    // A failure of the work file is reported as such, not as one of the dictionary.
    auto spillFailed = [&]() {
        Fail();
        report.failure = report_.failure;
        report.workFile = report_.workFile;
        return report;
    };
    // The runs merged in order; the words of a batch looked up in one pass over the index,
    // and the survivors appended to the spill file after the runs.
    std::vector<RunReader> readers;
    for (auto [from, to] : runs_) readers.emplace_back(spill, from, to);
    const int64_t survivorsAt = runs_.empty() ? 0 : runs_.back().second;
    bool failed = false;
    auto next = [&]() -> std::pair<const uint8_t*, size_t> {
        const uint8_t* best = nullptr;
        size_t which = 0;
        for (size_t r = 0; r < readers.size(); ++r) {
            const uint8_t* item = readers[r].Current(&failed);
            if (item != nullptr && (best == nullptr || std::memcmp(item, best, kOrderBytes) < 0)) {
                best = item;
                which = r;
            }
        }
        return {best, which};
    };
    std::vector<uint8_t> batch;      // the items of the batch, one after another
    std::vector<size_t> batchItems;  // their offsets
    std::vector<std::u16string> batchWords;
    int64_t survivors = 0;
    int64_t memoBlocks = 0;
    std::vector<uint8_t> written;
    auto settle = [&]() -> bool {
        if (batchItems.empty()) return true;
        const std::vector<std::pair<size_t, int32_t>> matches = words_.MatchWords(batchWords);
        FormKeySet present(matches.size() + batchItems.size());
        int32_t last = -1;
        for (const auto& [number, position] : matches) {
            if (position == last) continue;
            last = position;
            WordEntry entry;
            if (words_.EntryAt(position, entry) == WordStatus::kOk &&
                entry.form.size() == batchWords[number].size()) {
                present.Insert(KeyOf(batchWords[number], entry.form));
            }
        }
        if (spill.Seek(0, File::Origin::kEnd) < 0) return false;
        size_t word = 0;
        for (size_t i = 0; i < batchItems.size(); ++i) {
            const uint8_t* item = batch.data() + batchItems[i];
            if (i > 0 && ItemWord(item) != ItemWord(batch.data() + batchItems[i - 1])) ++word;
            const std::string_view text = ItemText(item);
            const std::u16string form = cp949::Decode(text.substr(0, text.find('@')));
            if (!present.Insert(KeyOf(batchWords[word], form))) {
                ++report.present;
                continue;
            }
            if (!WriteAll(spill, item, ItemSize(item))) return false;
            ++survivors;
            memoBlocks += static_cast<int64_t>(text.size()) / kMemoPayload + 2;
        }
        batch.clear();
        batchItems.clear();
        batchWords.clear();
        return true;
    };
    for (;;) {
        const auto [item, which] = next();
        if (failed) return spillFailed();
        if (item == nullptr) break;
        const bool newWord =
            batchItems.empty() || ItemWord(item) != ItemWord(batch.data() + batchItems.back());
        if (newWord && batchWords.size() >= limits_.batchWords && !settle()) {
            return spillFailed();
        }
        const bool first =
            batchItems.empty() || ItemWord(item) != ItemWord(batch.data() + batchItems.back());
        batchItems.push_back(batch.size());
        batch.insert(batch.end(), item, item + ItemSize(item));
        if (first) batchWords.push_back(cp949::Decode(std::string(ItemWord(item))));
        readers[which].Advance();
    }
    if (!settle() || !spill.Flush()) return spillFailed();
    readers.clear();
    // The survivors end where the spill file does.
    const int64_t end = spill.Position();
    SpillSource all(spill, survivorsAt, end);
    const WordStatus status = words_.AddSortedEntries(all, survivors, memoBlocks);
    if (all.Failed()) return spillFailed();
    if (status != WordStatus::kOk) {
        report.failure = status;
        return report;
    }
    report.added = static_cast<int>(survivors);
    return report;
}

std::u16string ImportWorkFileMessage(const ImportReport& report) {
    if (report.workFile.empty()) return {};
    std::string name = report.workFile;
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    return u"가져오기 작업 파일(" + Utf8ToUtf16(name) +
           u")을 만들거나 쓰거나 읽지 못해 단어를 하나도 등록하지 않았습니다. 단어사전은 "
           u"바꾸지 않았습니다. 단어사전 폴더의 저장 공간과 쓰기 권한을 확인한 다음 다시 하세요.";
}

}  // namespace soldaon
