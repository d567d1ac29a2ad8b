// SPDX-License-Identifier: MIT
#include "core/search/HanjaSearch.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "core/hanja/HanjaCodes.h"
#include "core/search/SearchSynonyms.h"
#include "core/words/InitialSoundRule.h"
#include "core/words/WordRank.h"

namespace soldaon {

namespace {

// Spellings tried for a word written in hanja, at most (every reading of every character).
constexpr size_t kMaxSpellings = 512;
constexpr size_t kMaxWordSyllables = 7;

// Score bands: words and exact readings, then characters, then gloss tiers.
constexpr double kWordScore = 0.0;
constexpr double kOtherSpellingScore = 0.1;
constexpr double kCharacterScore = 1.0;
constexpr double kGlossScore = 2.0;
// A syllable typed that is a character's 대표훈 (비 for 雨) comes before the characters
// merely read so; "배울 학", a 훈 with its reading, before everything.
constexpr double kMeaningFirstScore = -3.0;
// An everyday meaning of the reviewed table (해 → 日) before the characters glossed so.
constexpr double kEverydayScore = -4.0;
constexpr double kNamedScore = -6.0;
// Within a band, the step from a first gloss (or first English item) to another, and the
// weight of how widely a character is used: a common character whose second meaning the
// query is can come before a rare one whose first meaning it is (morning: 朝 before 晁).
constexpr double kTierStep = 0.4;
constexpr double kUseWeight = 1.0;
// A word this common (WordRank) stays before the characters whose 대표훈 the query is (학교:
// 學校 before 校); a rarer one goes after them (나무: 木 before 南無).
constexpr int kCommonWordRank = 1450;

std::u16string_view Trim(std::u16string_view text) {
    auto space = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == 0x3000 || c == u'\n' || c == u'\r';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool IsLatin(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'-' ||
               c == u'\'';
    });
}

std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return out;
}

// Whether word stands in text as a whole word (bounded by non-letters).
bool HasWord(std::u16string_view text, std::u16string_view word) {
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    for (size_t at = text.find(word); at != std::u16string_view::npos;
         at = text.find(word, at + 1)) {
        const bool before = at == 0 || !letter(text[at - 1]);
        const bool after = at + word.size() == text.size() || !letter(text[at + word.size()]);
        if (before && after) return true;
    }
    return false;
}

// The items of an English definition: "happy, glad; enjoyable; music" → happy, glad, ….
std::vector<std::u16string> EnglishItems(const std::u16string& english) {
    std::vector<std::u16string> items;
    std::u16string item;
    for (char16_t c : english + u';') {
        if (c == u';' || c == u',') {
            std::u16string_view trimmed = Trim(item);
            if (!trimmed.empty()) items.push_back(Lower(trimmed));
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

// Whether query stands in a gloss as one of its words ("산" in "큰 산").
bool HasGlossWord(std::u16string_view gloss, std::u16string_view query) {
    size_t start = 0;
    while (start <= gloss.size()) {
        size_t end = gloss.find(u' ', start);
        if (end == std::u16string_view::npos) end = gloss.size();
        if (gloss.substr(start, end - start) == query) return true;
        start = end + 1;
    }
    return false;
}

// Whether gloss is noun with the light verb that makes it an act: 춤출 for 춤 (춤추다), 잠잘 for
// 잠 (잠자다), 생각할 for 생각 (생각하다).
bool IsActOf(std::u16string_view gloss, std::u16string_view noun) {
    if (noun.empty() || gloss.size() != noun.size() + 1 || gloss.substr(0, noun.size()) != noun) {
        return false;
    }
    const char16_t last = gloss.back();
    return last == u'할' || last == u'출' || last == u'잘';
}

// An English word without its inflection: learning, learned, learns → learn; persons →
// person; studies → study.
std::u16string EnglishStem(std::u16string_view word) {
    std::u16string w(word);
    auto ends = [&w](std::u16string_view tail) {
        return w.size() > tail.size() + 2 &&
               w.compare(w.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends(u"ies")) return w.substr(0, w.size() - 3) + u"y";
    if (ends(u"ing")) return w.substr(0, w.size() - 3);
    if (ends(u"ed")) return w.substr(0, w.size() - 2);
    if (ends(u"ches") || ends(u"shes") || ends(u"sses") || ends(u"xes")) {
        return w.substr(0, w.size() - 2);
    }
    if (ends(u"s") && !ends(u"ss")) return w.substr(0, w.size() - 1);
    return w;
}

// Each word of an English text by its stem.
std::u16string EnglishStems(std::u16string_view text) {
    std::u16string out;
    std::u16string word;
    auto flush = [&] {
        if (!word.empty()) out += EnglishStem(word);
        word.clear();
    };
    for (char16_t c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            word += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

// The glosses a verb or adjective in its dictionary form is written with: 배우다 → 배울,
// 먹다 → 먹을, 놀다 → 놀, 크다 → 클 and 큰, 듣다 → 들을, 곱다 → 고울. Empty for anything else.
std::vector<std::u16string> GlossFormsOfVerb(std::u16string_view query) {
    std::vector<std::u16string> forms;
    if (query.size() < 2 || query.back() != u'다') return forms;
    const std::u16string stem(query.substr(0, query.size() - 1));
    const char16_t last = stem.back();
    if (last < 0xAC00 || last > 0xD7A3) return forms;
    const int finalConsonant = (last - 0xAC00) % 28;
    constexpr int kNieun = 4;   // ㄴ
    constexpr int kDigeut = 7;  // ㄷ
    constexpr int kRieul = 8;   // ㄹ
    constexpr int kBieup = 17;  // ㅂ
    const std::u16string head = stem.substr(0, stem.size() - 1);
    const char16_t open = static_cast<char16_t>(last - finalConsonant);
    // An adjective made of a noun with 롭다 means the noun's gloss: 새롭다 → 새, 향기롭다 → 향기.
    if (last == u'롭' && !head.empty()) forms.push_back(head);
    if (finalConsonant == 0) {
        forms.push_back(head + static_cast<char16_t>(last + kRieul));
        forms.push_back(head + static_cast<char16_t>(last + kNieun));  // 희다 → 흰
    } else if (finalConsonant == kRieul) {
        forms.push_back(stem);
    } else {
        forms.push_back(stem + u"을");
        // The irregular stems: 듣다 → 들을 (ㄷ to ㄹ), 곱다 → 고울 (ㅂ to 우).
        if (finalConsonant == kDigeut) {
            forms.push_back(head + static_cast<char16_t>(open + kRieul) + u"을");
        }
        if (finalConsonant == kBieup) forms.push_back(head + open + u"울");
    }
    return forms;
}

// The best-scoring hit of each character among its codes, in the order the characters were
// first offered.
class BestPerCharacter {
  public:
    void Offer(char32_t character, SearchHit hit) {
        const auto it = place_.find(character);
        if (it == place_.end()) {
            place_.emplace(character, hits_.size());
            hits_.push_back(std::move(hit));
        } else if (hit.score < hits_[it->second].score) {
            hits_[it->second] = std::move(hit);
        }
    }
    std::vector<SearchHit> Take() { return std::move(hits_); }

  private:
    std::vector<SearchHit> hits_;
    std::unordered_map<char32_t, size_t> place_;
};

}  // namespace

std::u16string SearchHit::Text() const {
    if (kind == Kind::kWord) return form;
    return record != nullptr ? record->hanja : std::u16string();
}

HanjaSearch::HanjaSearch(const CharacterTable& table, std::u16string installDir)
    : table_(table), installDir_(std::move(installDir)), wordIndex_(installDir_) {}

std::vector<SearchHit> HanjaSearch::Find(std::u16string_view text, size_t limit) {
    std::vector<SearchHit> hits;
    const std::u16string_view query = Trim(text);
    if (query.empty()) return hits;
    const std::u32string points = CodePoints(query);

    if (std::all_of(points.begin(), points.end(), IsHanjaCode)) {
        FindHanja(points, hits);
    } else if (std::all_of(points.begin(), points.end(), IsHangulSyllable)) {
        if (points.size() == 1) FindReading(query[0], hits);
        if (points.size() >= 2 && points.size() <= kMaxWordSyllables) {
            FindWords(InitialSoundSpellings(query), u"", kWordScore, hits);
        }
        FindGloss(query, hits, true);
        // A verb's dictionary form means its gloss as much as the gloss itself does.
        for (const std::u16string& form : GlossFormsOfVerb(query)) FindGloss(form, hits, true);
    } else if (const size_t space = query.rfind(u' '); space != std::u16string_view::npos &&
                                                       space + 2 == query.size() &&
                                                       IsHangulSyllable(query.back())) {
        // A 훈 and its reading: "배울 학".
        FindNamed(Trim(query.substr(0, space)), query.back(), hits);
        FindGloss(query, hits, false);
    } else if (IsLatin(query)) {
        FindEnglish(Lower(query), hits);
    } else {
        // A gloss of two words ("큰 산") and other mixed text.
        FindGloss(query, hits, false);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.score < b.score; });
    // A character found twice (read so, and glossed so) is listed once, at its better place.
    std::u32string listed;
    std::vector<SearchHit> unique;
    for (SearchHit& hit : hits) {
        if (unique.size() == limit) break;
        if (hit.kind == SearchHit::Kind::kHanja) {
            if (listed.find(hit.record->character) != std::u32string::npos) continue;
            listed += hit.record->character;
        }
        unique.push_back(std::move(hit));
    }
    return unique;
}

void HanjaSearch::FindHanja(const std::u32string& points, std::vector<SearchHit>& hits) {
    // Each character as the dictionary holds it: itself, or its first variant there; else a
    // character allowed in names that only the side table holds (学, after its 學).
    auto inDictionary = [&](char32_t c) {
        const std::vector<const HanjaRecord*> records = table_.RecordsOf(c);
        return !records.empty() && !records.front()->supplementary;
    };
    std::u32string held;
    std::u32string namesOnly;
    for (char32_t c : points) {
        const size_t before = held.size();
        if (inDictionary(c)) {
            held += c;
            continue;
        }
        for (char32_t v : VariantsOf(c)) {
            if (inDictionary(v)) {
                held += v;
                break;
            }
        }
        if (table_.Holds(c)) {
            namesOnly += c;
            if (held.size() == before) held += c;
        }
        if (held.size() == before) held += U'\0';  // not a hanja of the dictionary
    }

    if (held.size() >= 2 && held.size() <= kMaxWordSyllables &&
        held.find(U'\0') == std::u32string::npos) {
        // The spellings: every reading of each character, the first also under the rule.
        std::vector<std::u16string> spellings{u""};
        for (size_t i = 0; i < held.size(); ++i) {
            std::u16string readings;
            for (const HanjaRecord* r : table_.RecordsOf(held[i])) {
                const std::vector<char16_t> syllables = i == 0
                                                            ? InitialSoundSyllables(r->reading[0])
                                                            : std::vector<char16_t>{r->reading[0]};
                for (char16_t s : syllables) {
                    if (readings.find(s) == std::u16string::npos) readings += s;
                }
            }
            std::vector<std::u16string> longer;
            for (const std::u16string& s : spellings) {
                for (char16_t r : readings) {
                    if (longer.size() < kMaxSpellings) longer.push_back(s + r);
                }
            }
            spellings = std::move(longer);
        }
        std::u16string form;
        for (char32_t c : held) form += ToUtf16(Unified(c));
        FindWords(spellings, form, kWordScore, hits);
    }

    std::u32string shown;
    for (size_t i = 0; i < held.size(); ++i) {
        const char32_t c = held[i];
        if (c == U'\0' || shown.find(Unified(c)) != std::u32string::npos) continue;
        shown += Unified(c);
        const std::vector<const HanjaRecord*> records = table_.RecordsOf(c);
        // The code as given first, else the unified code, else the first in index order.
        const HanjaRecord* best = records.front();
        for (const HanjaRecord* r : records) {
            if (r->hanja == ToUtf16(c)) {
                best = r;
                break;
            }
            if (r->hanja == ToUtf16(Unified(c)) && best->hanja != ToUtf16(c)) best = r;
        }
        SearchHit hit;
        hit.record = best;
        hit.matched = best->gloss;
        hit.score = kCharacterScore + static_cast<double>(i) * 1e-3;
        hits.push_back(std::move(hit));
    }
    // A name character the dictionary holds as a variant comes right after that variant.
    for (size_t i = 0; i < namesOnly.size(); ++i) {
        if (shown.find(namesOnly[i]) != std::u32string::npos) continue;
        shown += namesOnly[i];
        SearchHit hit;
        hit.record = table_.RecordsOf(namesOnly[i]).front();
        hit.matched = hit.record->gloss;
        hit.score = kCharacterScore + static_cast<double>(held.size() + i) * 1e-3;
        hits.push_back(std::move(hit));
    }
}

void HanjaSearch::FindReading(char16_t syllable, std::vector<SearchHit>& hits) {
    const std::vector<const HanjaRecord*> records =
        table_.RecordsRead(std::u16string_view(&syllable, 1));
    for (size_t i = 0; i < records.size(); ++i) {
        SearchHit hit;
        hit.record = records[i];
        hit.matched = records[i]->gloss;
        hit.score = kWordScore + static_cast<double>(i) * 1e-4;
        hits.push_back(std::move(hit));
    }
}

void HanjaSearch::FindWords(const std::vector<std::u16string>& spellings,
                            const std::u16string& form, double score,
                            std::vector<SearchHit>& hits) {
    WordDictionary words(WordDictionaryPaths::In(installDir_));
    if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
        WordStatus::kOk) {
        return;
    }
    const size_t firstHit = hits.size();
    for (size_t s = 0; s < spellings.size(); ++s) {
        int32_t first = -1;
        int32_t last = -1;
        // An index that cannot be read ends the word hits, as an entry that cannot be read does.
        if (words.FindWord(spellings[s], first, last) != WordStatus::kOk) break;
        for (int32_t p = first; p >= 0 && p <= last; ++p) {
            WordEntry entry;
            if (words.EntryAt(p, entry) != WordStatus::kOk) break;
            if (!form.empty() && UnifiedText(entry.form) != form) continue;
            SearchHit hit;
            hit.kind = SearchHit::Kind::kWord;
            hit.word = spellings[s];
            hit.form = std::move(entry.form);
            hit.explanation = std::move(entry.explanation);
            hit.score = s == 0 || !form.empty() ? score : score + kOtherSpellingScore;
            hits.push_back(std::move(hit));
        }
    }
    // Among the entries of one spelling, the commoner word first (WordRank: 學校 before 學敎);
    // a word the table does not hold (a user's) by the mean number of words that use each of
    // its characters, after those it holds.
    const std::shared_ptr<const WordRank> rank = WordRank::Shared(installDir_);
    std::vector<char32_t> characters;
    for (size_t i = firstHit; i < hits.size(); ++i) {
        for (char32_t c : CodePoints(hits[i].form)) characters.push_back(Unified(c));
    }
    const std::vector<int32_t> counts = wordIndex_.CountsWith(characters);
    size_t next = 0;
    for (size_t i = firstHit; i < hits.size(); ++i) {
        const size_t length = CodePoints(hits[i].form).size();
        const int rankScore = rank->Score(hits[i].form, hits[i].word);
        double use = 0;
        for (size_t k = 0; k < length; ++k) use += std::log10(1.0 + counts[next++]);
        use = length == 0 ? 0 : use / static_cast<double>(length) / 5.0;
        const double common = rankScore >= 0
                                  ? 1.0 + static_cast<double>(rankScore) / WordRank::kMaxScore
                                  : std::min(1.0, use);
        hits[i].score += 0.05 * (1.0 - common / 2.0);
        if (rankScore >= kCommonWordRank) hits[i].score += kMeaningFirstScore - 1.0;
    }
}

void HanjaSearch::FindNamed(std::u16string_view gloss, char16_t reading,
                            std::vector<SearchHit>& hits) {
    const std::vector<char16_t> readings = InitialSoundSyllables(reading);
    BestPerCharacter found;
    for (const HanjaRecord& record : table_.records()) {
        if (std::find(readings.begin(), readings.end(), record.reading[0]) == readings.end()) {
            continue;
        }
        int tier = -1;
        if (record.gloss == gloss) {
            tier = 0;
        } else {
            for (const std::u16string& g : record.Glosses()) {
                if (g == gloss) {
                    tier = 1;
                    break;
                }
                if (tier < 0 && HasGlossWord(g, gloss)) tier = 2;
            }
        }
        if (tier < 0) continue;
        SearchHit hit;
        hit.record = &record;
        hit.matched = record.gloss;
        hit.score = kNamedScore + tier;
        found.Offer(record.character, std::move(hit));
    }
    std::vector<SearchHit> best = found.Take();
    RankByUse(best);
    hits.insert(hits.end(), std::make_move_iterator(best.begin()),
                std::make_move_iterator(best.end()));
}

void HanjaSearch::FindGloss(std::u16string_view query, std::vector<SearchHit>& hits,
                            bool beforeReadings) {
    // The best tier per character: 0 its 대표훈 at some code, 1 another gloss, 2 a gloss word.
    BestPerCharacter found;
    for (const HanjaRecord& record : table_.records()) {
        int tier = -1;
        std::u16string matched;
        if (record.gloss == query) {
            tier = 0;
            matched = record.gloss;
        } else {
            for (const std::u16string& gloss : record.Glosses()) {
                if (gloss == query || (gloss == record.gloss && IsActOf(gloss, query))) {
                    tier = 1;
                    matched = gloss;
                    break;
                }
                if (tier < 0 && (HasGlossWord(gloss, query) || IsActOf(gloss, query))) {
                    tier = 2;
                    matched = gloss;
                }
            }
        }
        if (tier < 0) continue;
        SearchHit hit;
        hit.record = &record;
        hit.matched = std::move(matched);
        // The syllable typed is this character's 대표훈, not merely its reading (비 for 雨, not
        // 鼻); a 대표훈 that is also the reading counts too (형 for 兄 형 before 昆 형 곤).
        // So does another gloss of a character of the basic list (먹을 for 食 밥 식), a step
        // behind, so that how widely each is used can still put it first.
        const bool basic = record.educationList != 0;
        const bool meant = beforeReadings && (tier == 0 || (tier == 1 && basic));
        hit.score = meant ? kMeaningFirstScore + kTierStep * tier : kGlossScore + tier;
        found.Offer(record.character, std::move(hit));
    }
    if (beforeReadings) {
        for (char32_t c : SearchSynonyms::Builtin().CharactersMeant(query)) {
            const std::vector<const HanjaRecord*> records = table_.RecordsOf(c);
            if (records.empty()) continue;
            SearchHit hit;
            hit.record = records.front();
            hit.matched = std::u16string(query);
            hit.score = kEverydayScore;
            found.Offer(c, std::move(hit));
        }
    }
    std::vector<SearchHit> best = found.Take();
    RankByUse(best);
    hits.insert(hits.end(), std::make_move_iterator(best.begin()),
                std::make_move_iterator(best.end()));
}

void HanjaSearch::FindEnglish(std::u16string_view query, std::vector<SearchHit>& hits) {
    // Inflections match: learn finds "learning", persons "person"; so do the words the
    // definitions write for the query (person: "man; people").
    std::vector<std::u16string> queries{std::u16string(query)};
    for (std::u16string& w : SearchSynonyms::Builtin().EnglishWords(query)) {
        queries.push_back(std::move(w));
    }
    std::vector<std::u16string> stems;
    for (const std::u16string& q : queries) stems.push_back(EnglishStems(q));
    const std::u16string meant = SearchSynonyms::Builtin().DefinitionMeant(query);
    BestPerCharacter found;
    for (const HanjaRecord& record : table_.records()) {
        const std::u16string english = record.English();
        if (english.empty()) continue;
        const std::vector<std::u16string> items = EnglishItems(english);
        int tier = -1;
        for (size_t i = 0; i < items.size() && tier != 0; ++i) {
            const std::u16string item = EnglishStems(items[i]);
            for (size_t q = 0; q < queries.size() && tier != 0; ++q) {
                if (items[i] == queries[q] || item == stems[q]) {
                    tier = i == 0 ? 0 : 1;
                } else if (tier < 0 && (HasWord(items[i], queries[q]) || HasWord(item, stems[q]))) {
                    tier = 2;
                }
            }
        }
        // The character the reviewed table says the word means: before its tier.
        const bool isMeant = !meant.empty() && english.compare(0, meant.size(), meant) == 0;
        if (isMeant) {
            tier = -1;
        } else if (tier < 0) {
            continue;
        }
        SearchHit hit;
        hit.record = &record;
        hit.matched = english;
        hit.score = kGlossScore + kTierStep * tier;
        found.Offer(record.character, std::move(hit));
    }
    std::vector<SearchHit> best = found.Take();
    RankByUse(best);
    hits.insert(hits.end(), std::make_move_iterator(best.begin()),
                std::make_move_iterator(best.end()));
}

void HanjaSearch::RankByUse(std::vector<SearchHit>& hits) {
    // How widely a character is used: the common words (WordRank) that hold it, which the
    // shipped table gives whether or not the words-with index has been made yet.
    const std::shared_ptr<const WordRank> rank = WordRank::Shared(installDir_);
    // Within its tier (an integer band) a character used by more common words comes first,
    // and one of the basic education list before one that is not.
    for (SearchHit& hit : hits) {
        const int32_t common = rank->CommonWordsWith(Unified(hit.record->character));
        const double use = std::min(1.0, std::log10(1.0 + common) / 3.0);
        const double basic = hit.record->educationList != 0 ? 0.5 : 0.0;
        hit.score +=
            kUseWeight * (1.0 - use) + 0.25 - basic + static_cast<double>(hit.record->order) * 1e-9;
    }
}

}  // namespace soldaon
