// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/hanja/HanjaSchema.h"
#include "tools/builder/Corrections.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/UnihanDatabase.h"

// Composes the meaning text of one hanja record: the gloss (훈) for the record's reading,
// then "@", then an explanation for a Korean reader.
//
// - Gloss, the 대표훈 the grid and the detail panel show: a "gloss" row of the corrections
//   for (reading, hanja), or for the reading in its other sound of 두음법칙 (旅 려 and 여);
//   else the first gloss of libhangul's line for (reading, hanja), without the reading that
//   ends it ("집 가" gives "집"), where a gloss of the same line one letter (jamo) away from
//   it is taken as its right form when the first is rare in the whole table (two lines or
//   fewer) and the other more common (깆출 → 갖출, 미질 → 미칠, 꺽을 → 꺾을). Variant notes ("歌와
//   同字") are passed over; when the line has no gloss, the gloss of the same character under
//   another reading is taken (the other initial sound first: 郞 낭 from 랑), then that of the
//   character a note points to under this reading. A first gloss that holds its reading as
//   a word inside it, two glosses run together ("흙무더기 퇴 놓을"), is cut before the reading.
//   The codes of one character read with and
//   without 두음법칙 show one gloss, that of the original sound (冷 냉 shows 랭's 찰).
// - Explanation, parts joined by " / ": the source's glosses for this reading ("훈 음",
//   the reading written as the record's), the other readings of the character with their
//   gloss, the one the record of that reading shows ("다른 음: 락(즐거울), 악(풍류)"; a reading
//   whose source line has no gloss stands alone), and Unihan's English definition.
//
// Guarantees: the text has exactly one "@" before the explanation and none in the gloss,
// holds only characters of code page 949 (pieces that have others are left out) and takes at
// most kMaxBytes bytes in code page 949; a longer explanation is cut between characters.
namespace soldaon::builder {

// How the gloss differs from the source's first gloss by a rule of the composer.
enum class GlossFix {
    kNone,
    kRespelled,  // one letter from a commoner gloss of the same line: 깆출 → 갖출
    kReadingCut,  // two glosses run together around the reading: "흙무더기 퇴 놓을" → 흙무더기
};

struct Meaning {
    std::u32string gloss;
    std::u32string explanation;
};

// What a rule did to the source's first gloss.
struct GlossChange {
    GlossFix fix = GlossFix::kNone;
    std::u32string sourceGloss;  // the source's first gloss, when a rule changed it
};

class MeaningComposer {
  public:
    static constexpr size_t kMaxBytes = HanjaSchema::kMaxMeaningBytes;
    static constexpr std::u32string_view kPartSeparator = U" / ";
    static constexpr std::u32string_view kOtherReadings = U"다른 음: ";

    MeaningComposer(const HanjaTableFile& table, const UnihanDatabase& unihan,
                    const Corrections& corrections = Corrections::Builtin());

    // codeReadings: the readings of all codes of the character in the standard set, in code
    // order (the record's own reading among them).
    // *change, when given, says whether a rule changed the source's first gloss.
    Meaning Compose(char32_t reading, char32_t sourceChar, char32_t unified,
                    const std::vector<char32_t>& codeReadings, GlossChange* change = nullptr) const;

    // gloss, "@", explanation in code page 949, cut to kMaxBytes.
    static std::string Encode(const Meaning& meaning);

    // Syllables that differ from syllable only in an initial ㄴ, ㄹ or ㅇ (려 → 녀, 여).
    static std::vector<char32_t> InitialSoundVariants(char32_t syllable);

    // The syllables that are syllable in another sound of 두음법칙: its form at the start of a
    // word (량 → 양, 락 → 낙, 녀 → 여) and the original sounds whose form it is (양 → 량, 냥;
    // 낙 → 락). 악 is no form of 락: ㄹ becomes ㅇ only before ㅣ and the y-vowels.
    static std::vector<char32_t> OtherSounds(char32_t syllable);

    // True when a and b have the same number of syllables and differ in exactly one of
    // their letters (initial, medial or final jamo): 깆출 and 갖출, 별 and 볕.
    static bool OneLetterApart(std::u32string_view a, std::u32string_view b);

  private:
    struct Phrase {
        std::u32string text;
        bool isNote = false;
        std::u32string gloss;  // the phrase without its reading
        bool hadReading = false;
    };
    std::vector<Phrase> Phrases(char32_t reading, char32_t hanja) const;
    std::u32string FirstGloss(char32_t reading, char32_t hanja) const;
    // The gloss the record shows: the correction's, or the first gloss set right (*fix says
    // how, when fix is given).
    std::u32string ChosenGloss(char32_t reading, char32_t hanja, GlossFix* fix = nullptr) const;
    // Of reading and its initial-sound variants, the one with the original sound (initial ㄹ,
    // then ㄴ, then ㅇ) under which the table glosses the character; reading when none is.
    char32_t OriginalSound(char32_t reading, char32_t unified) const;
    std::u32string GlossOf(char32_t reading, char32_t unified, char32_t* from,
                           GlossFix* fix = nullptr) const;

    const HanjaTableFile& table_;
    const UnihanDatabase& unihan_;
    const Corrections& corrections_;
    std::map<std::u32string, int> glossUses_;  // how often the table's lines use each gloss
};

}  // namespace soldaon::builder
