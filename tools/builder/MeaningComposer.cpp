// SPDX-License-Identifier: MIT
#include "tools/builder/MeaningComposer.h"

#include <algorithm>

#include "tools/builder/CodePageText.h"
#include "tools/builder/HangulReadings.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// The arithmetic below takes a syllable's offset from U+AC00 apart: offset / 588 is the initial,
// offset % 588 the medial and final together, so swapping the initial alone keeps the rest of the
// syllable.
constexpr int kSyllablesPerInitial = 21 * 28;
constexpr int kInitialN = 2;   // ㄴ
constexpr int kInitialR = 5;   // ㄹ
constexpr int kInitialO = 11;  // ㅇ
constexpr int kFinals = 28;

// A gloss the table's lines use this often or less may be a typo of a common one.
constexpr int kRareUses = 2;

std::u32string TrimmedU32(std::u32string_view s) {
    size_t a = s.find_first_not_of(U' ');
    if (a == std::u32string_view::npos) return {};
    size_t b = s.find_last_not_of(U' ');
    return std::u32string(s.substr(a, b - a + 1));
}

// Empty parts are kept, so the result has at least one element even for empty text; callers skip
// the empty ones or leave that to Join.
std::vector<std::u32string> SplitU32(std::u32string_view s, char32_t separator) {
    std::vector<std::u32string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        parts.push_back(
            TrimmedU32(s.substr(start, at == std::u32string_view::npos ? at : at - start)));
        if (at == std::u32string_view::npos) return parts;
        start = at + 1;
    }
}

// Skipping empty parts keeps separators from doubling or standing at an end, which lets callers
// pass parts that may be missing.
std::u32string Join(const std::vector<std::u32string>& parts, std::u32string_view separator) {
    std::u32string out;
    for (const std::u32string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

void AddOnce(std::vector<char32_t>& list, char32_t c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

bool SameOrVariant(char32_t a, char32_t b) {
    if (a == b) return true;
    std::vector<char32_t> v = MeaningComposer::InitialSoundVariants(a);
    return std::find(v.begin(), v.end(), b) != v.end();
}

// English definition clauses with every item that the code page cannot hold left out.
std::u32string EncodableDefinition(std::u32string_view definition) {
    std::vector<std::u32string> clauses;
    for (const std::u32string& clause : SplitU32(definition, U';')) {
        std::vector<std::u32string> items;
        for (const std::u32string& item : SplitU32(clause, U',')) {
            if (!item.empty() && IsEncodable(item)) items.push_back(item);
        }
        // A clause that lost all its items becomes an empty string here, and the outer Join drops
        // it with its semicolon.
        clauses.push_back(Join(items, U", "));
    }
    return Join(clauses, U"; ");
}

}  // namespace

MeaningComposer::MeaningComposer(const HanjaTableFile& table, const UnihanDatabase& unihan,
                                 const Corrections& corrections)
    : table_(table), unihan_(unihan), corrections_(corrections) {
    // Tallies how often each gloss occurs across the whole table, which ChosenGloss needs to tell
    // a rare spelling from a common one. The count is taken once, so the table must be loaded
    // before the composer is made.
    for (const auto& [pair, descriptions] : table_.characters()) {
        for (const Phrase& p : Phrases(pair.first, pair.second)) {
            if (!p.isNote && !p.gloss.empty()) ++glossUses_[p.gloss];
        }
    }
}

// The syllables that 두음법칙 can pair with this one, in either direction, judged by the vowel: 량
// gives 양, 양 gives 량 and 냥, 락 gives 낙. A syllable such as 아 or 가 has none. InitialSoundVariants is
// wider, as it ignores the vowel.
std::vector<char32_t> MeaningComposer::OtherSounds(char32_t syllable) {
    if (!IsHangulSyllable(syllable)) return {};
    const int offset = static_cast<int>(syllable - 0xAC00);
    const int initial = offset / kSyllablesPerInitial;
    const int rest = offset % kSyllablesPerInitial;
    const int medial = rest / kFinals;
    // ㅑ ㅒ ㅕ ㅖ ㅛ ㅠ ㅣ: before them ㄹ and ㄴ become ㅇ; before the others ㄹ becomes ㄴ.
    const bool yVowel = medial == 2 || medial == 3 || medial == 6 || medial == 7 || medial == 12 ||
                        medial == 17 || medial == 20;
    auto with = [&](int i) {
        return static_cast<char32_t>(0xAC00 + i * kSyllablesPerInitial + rest);
    };
    std::vector<char32_t> out;
    if (yVowel) {
        if (initial == kInitialR || initial == kInitialN) out.push_back(with(kInitialO));
        // A ㅇ may stand for either sound, so both are offered, ㄹ first; ChosenGloss tries
        // corrections in this order.
        if (initial == kInitialO) out = {with(kInitialR), with(kInitialN)};
    } else {
        if (initial == kInitialR) out.push_back(with(kInitialN));
        if (initial == kInitialN) out.push_back(with(kInitialR));
    }
    return out;
}

// Counts differing letters over the whole text, not per syllable. 깆출 and 갖출 differ only in the
// medial of the first syllable, so the count is 1. Equal texts give 0 and therefore false, and a
// difference in anything but Hangul syllables rules the pair out.
bool MeaningComposer::OneLetterApart(std::u32string_view a, std::u32string_view b) {
    if (a.size() != b.size()) return false;
    int differences = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (!IsHangulSyllable(a[i]) || !IsHangulSyllable(b[i])) return false;
        const int x = static_cast<int>(a[i] - 0xAC00);
        const int y = static_cast<int>(b[i] - 0xAC00);
        differences += (x / kSyllablesPerInitial != y / kSyllablesPerInitial) +
                       (x / kFinals % 21 != y / kFinals % 21) + (x % kFinals != y % kFinals);
    }
    return differences == 1;
}

// Picks the gloss in a fixed order: a correction, else the table's first gloss, cut at a reading
// inside it, else respelled after a commoner near-twin. A gloss taken from the corrections leaves
// *fix at kNone; only the cut and the respelling are reported there.
std::u32string MeaningComposer::ChosenGloss(char32_t reading, char32_t hanja, GlossFix* fix) const {
    GlossFix ignored;
    if (fix == nullptr) fix = &ignored;
    *fix = GlossFix::kNone;
    // Corrections are also looked up under the paired sounds, so an entry for 량 serves a record
    // read 양 as well. The reading's own entry is tried first.
    std::vector<char32_t> readings{reading};
    for (char32_t v : OtherSounds(reading)) readings.push_back(v);
    for (char32_t r : readings) {
        if (const std::u32string* gloss = corrections_.Gloss(r, hanja)) return *gloss;
    }
    std::u32string first = FirstGloss(reading, hanja);
    if (first.empty()) return first;
    // "흙무더기 퇴 놓을": the source ran two glosses together around the reading.
    std::vector<std::u32string> words = SplitU32(first, U' ');
    // A reading at the end is a noun of that sound ("검은 점"), not a second gloss.
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        // The loop starts at 1 so that at least one word remains. In "흙무더기 퇴 놓을" the match is at i
        // = 1, and only "흙무더기" is kept.
        if (words[i].size() == 1 && SameOrVariant(reading, words[i][0])) {
            words.resize(i);
            *fix = GlossFix::kReadingCut;
            return Join(words, U" ");
        }
    }
    auto uses = [&](const std::u32string& g) {
        auto it = glossUses_.find(g);
        return it == glossUses_.end() ? 0 : it->second;
    };
    for (const Phrase& p : Phrases(reading, hanja)) {
        // Candidates come only from the same reading and hanja, so a similar gloss of another
        // character cannot replace this one.
        if (p.isNote || p.gloss == first || !OneLetterApart(p.gloss, first)) continue;
        // A typo is rare where its right form is common: 깆출 once, 갖출 many times.
        if (uses(first) <= kRareUses && uses(p.gloss) > uses(first)) {
            *fix = GlossFix::kRespelled;
            return p.gloss;
        }
    }
    return first;
}

// Swaps the initial among ㄹ, ㄴ and ㅇ whatever the vowel: 락 gives 낙 and 악. Other initials give an
// empty list. The ㄹ, ㄴ, ㅇ order is also the order in which GlossOf tries them as fallbacks.
std::vector<char32_t> MeaningComposer::InitialSoundVariants(char32_t syllable) {
    if (!IsHangulSyllable(syllable)) return {};
    int offset = static_cast<int>(syllable - 0xAC00);
    int initial = offset / kSyllablesPerInitial;
    int rest = offset % kSyllablesPerInitial;
    if (initial != kInitialN && initial != kInitialR && initial != kInitialO) return {};
    std::vector<char32_t> out;
    for (int other : {kInitialR, kInitialN, kInitialO}) {
        if (other != initial)
            out.push_back(static_cast<char32_t>(0xAC00 + other * kSyllablesPerInitial + rest));
    }
    return out;
}

// Splits the table's descriptions at commas into distinct phrases. A phrase holding an ideograph
// is a note and keeps its whole text; any other loses a final reading, so "집 가" under 가 becomes
// the gloss "집" with hadReading set.
std::vector<MeaningComposer::Phrase> MeaningComposer::Phrases(char32_t reading,
                                                              char32_t hanja) const {
    std::vector<Phrase> phrases;
    for (const std::u32string& description : table_.Descriptions(reading, hanja)) {
        for (std::u32string& text : SplitU32(description, U',')) {
            // Phrases that code page 949 cannot hold are dropped here, before any gloss is counted
            // or chosen from them.
            if (text.empty() || !IsEncodable(text)) continue;
            bool duplicate = std::any_of(phrases.begin(), phrases.end(),
                                         [&](const Phrase& p) { return p.text == text; });
            if (duplicate) continue;
            Phrase p;
            p.text = text;
            p.isNote = std::any_of(text.begin(), text.end(), IsIdeograph);
            p.gloss = text;
            size_t space = text.rfind(U' ');
            // space + 2 == size means that the last word is a single character. A phrase that is
            // just the reading has no space and stays whole, as it may be a real gloss.
            if (!p.isNote && space != std::u32string::npos && space + 2 == text.size() &&
                SameOrVariant(reading, text.back())) {
                p.gloss = TrimmedU32(std::u32string_view(text).substr(0, space));
                p.hadReading = true;
            }
            // Encode puts "@" between gloss and explanation, so a gloss must not contain one. This
            // can leave the gloss empty, which is why callers test for that.
            p.gloss.erase(std::remove(p.gloss.begin(), p.gloss.end(), U'@'), p.gloss.end());
            phrases.push_back(std::move(p));
        }
    }
    return phrases;
}

std::u32string MeaningComposer::FirstGloss(char32_t reading, char32_t hanja) const {
    for (const Phrase& p : Phrases(reading, hanja)) {
        if (!p.isNote && !p.gloss.empty()) return p.gloss;
    }
    return {};
}

// Finds which form of the reading the table glosses for this character, preferring the one nearest
// the original sound. For 양 with a glossed 량 line, rank 0 beats rank 2 and 량 is returned; for 량
// the form 양 ranks lower and wins only if 량 has no gloss. Without a glossed alternative the
// reading itself comes back.
char32_t MeaningComposer::OriginalSound(char32_t reading, char32_t unified) const {
    std::vector<char32_t> forms = OtherSounds(reading);
    if (forms.empty()) return reading;
    forms.push_back(reading);
    // ㄹ before ㄴ before ㅇ: 량 is the original of 양, 녀 of 여, 락 of 낙.
    auto initial = [](char32_t s) { return static_cast<int>(s - 0xAC00) / kSyllablesPerInitial; };
    auto rank = [&](char32_t s) {
        const int i = initial(s);
        return i == kInitialR ? 0 : (i == kInitialN ? 1 : 2);
    };
    char32_t best = reading;
    for (char32_t f : forms) {
        if (table_.Descriptions(f, unified).empty() || FirstGloss(f, unified).empty()) continue;
        // When the reading itself has no gloss, the first glossed form is taken whatever its rank;
        // later forms must then outrank it.
        if (best == reading && (table_.Descriptions(reading, unified).empty() ||
                                FirstGloss(reading, unified).empty())) {
            best = f;
        }
        if (rank(f) < rank(best)) best = f;
    }
    return best;
}

// The gloss for (reading, unified) with its fallbacks; *from is the reading whose line gave
// the glosses (0 when none did).
std::u32string MeaningComposer::GlossOf(char32_t reading, char32_t unified, char32_t* from,
                                        GlossFix* fix) const {
    *from = 0;
    // The codes of one character read with and without 두음법칙 (冷 랭 and 냉, 良 량 and 양)
    // show the gloss of the original sound, the one Korean dictionaries list it under.
    const char32_t original = OriginalSound(reading, unified);
    std::u32string gloss =
        original != reading ? ChosenGloss(original, unified, fix) : std::u32string();
    if (gloss.empty()) gloss = ChosenGloss(reading, unified, fix);
    if (!gloss.empty()) {
        *from = FirstGloss(reading, unified).empty() ? original : reading;
        return gloss;
    }
    // Next come glosses of the character's other readings, sound variants before the rest.
    // ChosenGloss gets no fix pointer here, so a changed gloss borrowed this way is not reported
    // to the caller.
    std::vector<char32_t> others = InitialSoundVariants(reading);
    for (char32_t r : table_.Readings(unified)) AddOnce(others, r);
    for (char32_t r : others) {
        if (r == reading) continue;
        gloss = ChosenGloss(r, unified);
        if (!gloss.empty()) {
            *from = r;
            return gloss;
        }
    }
    // Last resort: a note that names another ideograph lends that character's gloss under the same
    // reading. FirstGloss is used rather than GlossOf, so two notes naming each other cannot loop.
    // *from stays 0, which tells Compose that the gloss is not from this character's lines.
    for (const Phrase& p : Phrases(reading, unified)) {
        auto ideograph = std::find_if(p.text.begin(), p.text.end(), IsIdeograph);
        if (!p.isNote || ideograph == p.text.end() || *ideograph == unified) continue;
        gloss = FirstGloss(reading, *ideograph);
        if (!gloss.empty()) return gloss;
    }
    return {};
}

// Builds the gloss through GlossOf, then an explanation of up to three parts: the source's
// phrases, the other readings with their glosses, and the English definition. change may be null
// when the caller does not need to know about altered glosses.
Meaning MeaningComposer::Compose(char32_t reading, char32_t sourceChar, char32_t unified,
                                 const std::vector<char32_t>& codeReadings,
                                 GlossChange* change) const {
    Meaning m;
    char32_t from = 0;
    GlossFix fix = GlossFix::kNone;
    m.gloss = GlossOf(reading, unified, &from, &fix);
    if (change != nullptr) {
        change->fix = fix;
        change->sourceGloss = fix != GlossFix::kNone ? FirstGloss(from, unified) : U"";
    }

    // The source's glosses, each with the record's reading.
    std::vector<std::u32string> glosses;
    std::vector<Phrase> phrases = Phrases(reading, unified);
    // If the reading has only notes or nothing, the phrases of the reading that supplied the gloss
    // are added, so the explanation still accounts for the gloss shown.
    if (std::none_of(phrases.begin(), phrases.end(), [](const Phrase& p) { return !p.isNote; }) &&
        from != 0 && from != reading) {
        for (Phrase& p : Phrases(from, unified)) phrases.push_back(std::move(p));
    }
    for (const Phrase& p : phrases) {
        // The reading is written anew because the line may carry its paired sound: a phrase ending
        // in 량 is shown ending in 양 in the record read 양.
        glosses.push_back(p.hadReading ? p.gloss + U' ' + reading : p.text);
    }

    // Other readings: the character's other codes, then Unihan's readings, then libhangul's.
    std::vector<char32_t> others;
    // AddOnce keeps the first place of each reading, so the order of these three sources is the
    // order shown. The record's own reading is collected too and skipped in the loop below.
    for (char32_t r : codeReadings) AddOnce(others, r);
    for (char32_t c : {sourceChar, unified}) {
        for (const HangulReading& r : HangulReadings::Parse(unihan_.Get(c, UnihanField::kHangul))) {
            AddOnce(others, r.syllable);
        }
    }
    for (char32_t r : table_.Readings(unified)) AddOnce(others, r);
    std::vector<std::u32string> otherTexts;
    for (char32_t r : others) {
        if (r == reading) continue;
        // The gloss the record of that reading shows, so that both say the same.
        char32_t glossFrom = 0;
        std::u32string g = GlossOf(r, unified, &glossFrom);
        // A gloss borrowed from an unrelated reading or another character would give this reading
        // a meaning the source does not state, so the syllable is then listed alone.
        if (glossFrom == 0 || !SameOrVariant(glossFrom, r)) g.clear();
        otherTexts.push_back(g.empty() ? std::u32string(1, r)
                                       : std::u32string(1, r) + U'(' + g + U')');
    }
    std::u32string otherPart;
    if (!otherTexts.empty()) otherPart = std::u32string(kOtherReadings) + Join(otherTexts, U", ");

    std::string_view definition = unihan_.Get(sourceChar, UnihanField::kDefinition);
    // The code's own source character is asked first; its unified form fills in only when that has
    // no definition.
    if (definition.empty()) definition = unihan_.Get(unified, UnihanField::kDefinition);
    std::u32string english = EncodableDefinition(DecodeUtf8(definition));
    m.explanation = Join({Join(glosses, U", "), otherPart, english}, kPartSeparator);
    return m;
}

std::string MeaningComposer::Encode(const Meaning& meaning) {
    // One byte is held back for the "@", so the separator fits even when the gloss fills its
    // share. The explanation gets what is left: with a limit of 255, a two-syllable gloss takes 4
    // bytes, "@" one, and 250 remain.
    std::u32string gloss = FitToBytes(meaning.gloss, kMaxBytes - 1);
    size_t room = kMaxBytes - 1 - EncodedSize(gloss);
    std::u32string text = gloss + U'@' + FitToBytes(meaning.explanation, room);
    return EncodeCp949(text);
}

}  // namespace soldaon::builder
