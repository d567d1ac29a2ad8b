#pragma once

#include <string>
#include <vector>

#include "core/HanjaSchema.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/UnihanDatabase.h"

// Composes the meaning text of one hanja record: the gloss (훈) for the record's reading,
// then "@", then an explanation for a Korean reader.
//
// - Gloss: the first gloss of libhangul's line for (reading, hanja), without the reading
//   that ends it ("집 가" gives "집"). Variant notes ("歌와 同字") are passed over; when the
//   line has no gloss, the gloss of the same character under another reading is taken
//   (the other initial sound first: 郞 낭 from 랑), then that of the character a note
//   points to under this reading.
// - Explanation, parts joined by " / ": the source's glosses for this reading ("훈 음",
//   the reading written as the record's), the other readings of the character with their
//   first gloss ("다른 음: 락(즐거울), 악(풍류)"), and Unihan's English definition.
//
// Guarantees: the text has exactly one "@" before the explanation and none in the gloss,
// holds only characters of code page 949 (pieces that have others are left out) and takes at
// most kMaxBytes bytes in code page 949; a longer explanation is cut between characters.
namespace soldaon::builder {

struct Meaning {
    std::u32string gloss;
    std::u32string explanation;
};

class MeaningComposer {
  public:
    static constexpr size_t kMaxBytes = HanjaSchema::kMaxMeaningBytes;
    static constexpr std::u32string_view kPartSeparator = U" / ";
    static constexpr std::u32string_view kOtherReadings = U"다른 음: ";

    MeaningComposer(const HanjaTableFile& table, const UnihanDatabase& unihan);

    // codeReadings: the readings of all codes of the character in the standard set, in code
    // order (the record's own reading among them).
    Meaning Compose(char32_t reading, char32_t sourceChar, char32_t unified,
                    const std::vector<char32_t>& codeReadings) const;

    // gloss, "@", explanation in code page 949, cut to kMaxBytes.
    static std::string Encode(const Meaning& meaning);

    // Syllables that differ from syllable only in an initial ㄴ, ㄹ or ㅇ (려 → 녀, 여).
    static std::vector<char32_t> InitialSoundVariants(char32_t syllable);

  private:
    struct Phrase {
        std::u32string text;
        bool isNote = false;
        std::u32string gloss;  // the phrase without its reading
        bool hadReading = false;
    };
    std::vector<Phrase> Phrases(char32_t reading, char32_t hanja) const;
    std::u32string FirstGloss(char32_t reading, char32_t hanja) const;
    std::u32string GlossOf(char32_t reading, char32_t unified, char32_t* from) const;

    const HanjaTableFile& table_;
    const UnihanDatabase& unihan_;
};

}  // namespace soldaon::builder
