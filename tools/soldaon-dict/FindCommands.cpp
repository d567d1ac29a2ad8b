// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/FindCommands.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/StringIds.h"
#include "core/app/UserDataFile.h"
#include "core/hanja/CharacterTable.h"
#include "core/hanja/HanjaCodes.h"
#include "core/hanja/NameCharacters.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "core/search/CharacterInfo.h"
#include "core/search/HanjaSearch.h"
#include "core/user/CardExport.h"
#include "core/user/LookupHistory.h"
#include "core/words/HanjaWordIndex.h"
#include "platform/Utf8.h"
#include "tools/builder/RadicalForms.h"
#include "tools/soldaon-dict/ImportFile.h"
#include "tools/soldaon-dict/WordInput.h"

namespace soldaon::dict {

namespace {

// Runs the tool's search, display, import and export commands. Each handler checks its argument
// count before it loads anything, opens what it needs from dir, and ends by returning one of the
// three exit codes below. Result lines are built with Join and written with Print, while usage
// texts and errors go through the notice functions. The two exports differ: they write the
// finished card text straight to standard output or to a file. The handlers share no state, so
// each call loads its own tables.
constexpr int kDone = 0;
constexpr int kNothing = 1;
constexpr int kFailed = 2;

// In unified ideographs, as every output of the tool.
void Print(const std::u16string& text) {
    // The conversion is made here, once for every line, so callers can pass dictionary text as it
    // is stored. The line break is added last, so text should already be one line, which Join's
    // escaping sees to.
    const std::string bytes = Utf16ToUtf8(UnifiedIdeographs(text)) + '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::u16string Number(int value) {
    return Utf8ToUtf16(std::to_string(value));
}

std::u16string Join(const std::vector<std::u16string>& fields) {
    std::u16string line;
    // The tab is added outside EscapeField, so it stays a real separator. An empty field still
    // gets its tab, which keeps the later columns in their places.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += u'\t';
        line += EscapeField(fields[i]);
    }
    return line;
}

// Loads the hanja dictionary; says why not.
bool LoadTable(const std::u16string& dir, CharacterTable& table) {
    switch (table.Load(dir)) {
        case CharacterTable::Status::kOk:
            return true;
        case CharacterTable::Status::kTableError:
            ShowNoticeText(msg::kHanjaDataError);
            return false;
        case CharacterTable::Status::kIndexError:
            ShowNoticeText(msg::kReadingIndexError);
            return false;
        case CharacterTable::Status::kMemoError:
        case CharacterTable::Status::kBadText:
            ShowNoticeText(msg::kHanjaMemoError);
            return false;
    }
    // Reached only for a status outside the cases above; it counts as a failure but shows no
    // message.
    return false;
}

// One character given on the command line, or 0.
char32_t OneCharacter(const std::string& arg) {
    const std::u32string points = CodePoints(Utf8ToUtf16(arg));
    // Counts code points, not UTF-16 units, so a hanja stored as a surrogate pair still counts as
    // one. Two characters, or an empty argument, give 0, which the callers treat as bad usage.
    return points.size() == 1 ? points[0] : 0;
}

}  // namespace

int RunFind(const std::u16string& dir, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        ShowNoticeText(u"사용법: soldaon-dict find 찾을말");
        return kFailed;
    }
    CharacterTable table;
    if (!LoadTable(dir, table)) return kFailed;
    HanjaSearch search(table, dir);
    const std::vector<SearchHit> hits = search.Find(Utf8ToUtf16(args[0]));
    for (const SearchHit& hit : hits) {
        if (hit.kind == SearchHit::Kind::kHanja) {
            Print(Join(
                {u"한자", hit.record->hanja, hit.record->reading, hit.record->gloss, hit.matched}));
        } else {
            // The reading by character is not part of the hit: it is worked out here from the
            // hanja table, which is why the table has to be loaded for word hits too.
            Print(Join({u"단어", hit.word, hit.form,
                        ReadByCharacterText(ReadByCharacter(table, hit.word, hit.form)),
                        hit.explanation}));
        }
    }
    if (hits.empty()) {
        ShowNoticeText(u"찾는 한자나 단어가 없습니다.");
        return kNothing;
    }
    return kDone;
}

int RunHanja(const std::u16string& dir, const std::vector<std::string>& args) {
    // A wrong number of arguments and an argument of several characters both end up as 0, so one
    // test covers them.
    const char32_t c = args.size() == 1 ? OneCharacter(args[0]) : 0;
    if (c == 0) {
        ShowNoticeText(u"사용법: soldaon-dict hanja 한자 (한 글자)");
        return kFailed;
    }
    CharacterTable table;
    if (!LoadTable(dir, table)) return kFailed;
    HanjaWordIndex index(dir);
    CharacterInfo info;
    if (!DescribeCharacter(table, c, &index, info)) {
        ShowNotice(string_id::kNoHanjaFound);
        return kNothing;
    }
    Print(Join({u"한자", info.character}));
    for (const CharacterReading& r : info.readings) {
        std::u16string glosses;
        // The separator goes before every gloss but the first, so two glosses a and b become "a,
        // b" with nothing trailing.
        for (const std::u16string& g : r.glosses) glosses += (glosses.empty() ? u"" : u", ") + g;
        Print(Join({u"음", r.reading, r.gloss, r.hanja, glosses}));
    }
    const builder::RadicalForms& radicals = builder::RadicalForms::Builtin();
    std::u16string name;
    std::u16string picture;
    // entry() is called only with an index inside the table and when the table has entries.
    // Otherwise name and picture stay empty, and the line below still prints the radical's number.
    if (info.radical >= 0 && info.radical < builder::RadicalForms::kEntryCount &&
        !radicals.entries().empty()) {
        name = Utf8ToUtf16(radicals.entry(info.radical).name);
        picture = ToUtf16(radicals.entry(info.radical).picture);
    }
    Print(Join({u"부수", Number(info.radical), picture, name}));
    Print(Join({u"나머지획", Number(info.remaining)}));
    Print(Join({u"총획", Number(info.total)}));
    // A list number of 0 means the character is not in that list, and its line is left out.
    if (info.educationList != 0) Print(Join({u"교육용", Number(info.educationList)}));
    if (info.nameList != 0) Print(Join({u"인명용", Number(info.nameList)}));
    const std::u16string names = NameListText(info.educationList, info.nameList);
    if (!names.empty()) Print(Join({u"이름", names}));
    if (!info.english.empty()) Print(Join({u"영어", info.english}));
    Print(Join({u"풀이", info.explanation}));
    // Only the number of words is printed here; RunWordsWith lists them.
    Print(Join({u"단어", Number(static_cast<int>(info.words.size()))}));
    return kDone;
}

int RunWordsWith(const std::u16string& dir, const std::vector<std::string>& args) {
    const char32_t c = !args.empty() && args.size() <= 2 ? OneCharacter(args[0]) : 0;
    // Stands for "no limit" when COUNT is not given.
    size_t count = SIZE_MAX;
    if (args.size() == 2) {
        const std::string& a = args[1];
        size_t value = 0;
        const auto [end, error] = std::from_chars(a.data(), a.data() + a.size(), value);
        // The whole argument must be a number. For "12x" parsing stops at the x, so end falls
        // short and count becomes 0; an empty, signed or overflowing value also gives 0. A typed
        // "0" lands there as well, and all of them lead to the usage text.
        if (error != std::errc() || end != a.data() + a.size())
            count = 0;
        else
            count = value;
    }
    if (c == 0 || count == 0) {
        ShowNoticeText(u"사용법: soldaon-dict words-with 한자 [개수]");
        return kFailed;
    }
    HanjaWordIndex index(dir);
    std::vector<WordUse> words;
    if (index.WordsWith(c, words) != HanjaWordIndex::Status::kOk) {
        ShowNoticeText(msg::kWordDataError);
        return kFailed;
    }
    for (size_t i = 0; i < words.size() && i < count; ++i) {
        Print(Join({words[i].word, words[i].form}));
    }
    if (words.empty()) {
        ShowNotice(string_id::kNoWordFound);
        return kNothing;
    }
    return kDone;
}

int RunImport(const std::u16string& dir, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        ShowNoticeText(u"사용법: soldaon-dict import 파일");
        return kFailed;
    }
    std::string text;
    if (std::u16string why; !ReadImportFile(args[0], text, why)) {
        ShowNoticeText(why);
        return kFailed;
    }
    WordDictionary words(WordDictionaryPaths::In(dir));
    const WordResult opened =
        words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith);
    if (opened != WordStatus::kOk) {
        ShowWordStatus(opened);
        return kFailed;
    }
    // The cards are handed on one line at a time, so that what the import holds beside the
    // file's text does not grow with it (CardImport). Every word line is checked as add-word
    // checks its input; a refused one is named by its line and left out, and the others go
    // in together.
    CardImport import(words);
    int refused = 0;
    std::string_view rest = text;
    for (int number = 1; !rest.empty(); ++number) {
        // The last line may have no line break; find then returns npos, and min cuts it to the
        // length of rest.
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // Drops the line and its break. With "ab\ncd", end is 2 and three bytes go, leaving "cd";
        // then end is 2 again, and min keeps the removal at two bytes instead of three.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        Card card;
        // A line that yields no card is passed over without being counted as refused. number still
        // advances, so later messages name the file's real line.
        if (!ParseCardLine(line, number, card)) continue;
        if (card.word.size() != 1) {  // a character card is skipped by the import
            std::u16string why = CheckWord(card.word);
            // Each check runs only if the ones before it passed, so a line is reported with its
            // first fault alone.
            if (why.empty()) why = CheckForm(card.word, card.form);
            if (why.empty()) why = CheckExplanation(card.form, card.explanation);
            if (!why.empty()) {
                ShowNoticeText(Number(card.line) + u"번째 줄: " + why);
                ++refused;
                continue;
            }
        }
        import.Add(card);
    }
    // Finish comes before Close because the import works through words, which must still be open.
    const ImportReport report = import.Finish();
    words.Close();
    Print(Join({u"added", Number(report.added)}));
    Print(Join({u"present", Number(report.present)}));
    Print(Join({u"skipped", Number(report.skipped)}));
    // Adds the lines refused in the loop above, which never reached the import, to those the
    // import itself turned down.
    Print(Join({u"refused", Number(refused + report.refused)}));
    // The counts are already printed at this point, even when the import failed. A work file in
    // the report is handled first, and its message is shown in place of the failure status.
    if (!report.workFile.empty()) {
        ShowNoticeText(ImportWorkFileMessage(report));
        return kFailed;
    }
    if (report.failure != WordStatus::kOk) {
        ShowWordStatus(report.failure);
        return kFailed;
    }
    return kDone;
}

int RunExportFavourites(const std::u16string& dir, const std::vector<std::string>& args) {
    if (args.size() > 1) {
        ShowNoticeText(u"사용법: soldaon-dict export-favourites [파일]");
        return kFailed;
    }
    Favourites favourites;
    favourites.Load(FavouritesFilePath());
    CharacterTable table;
    if (!LoadTable(dir, table)) return kFailed;
    const std::vector<Card> cards = CardsFor(table, dir, favourites.items());
    const std::string text = FormatCards(cards);
    if (args.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (!WriteFileAtomically(args[0], text)) {
        ShowNoticeText(u"파일을 쓸 수 없습니다: " + Utf8ToUtf16(args[0]));
        return kFailed;
    }
    // With no cards the output is still written, so a named file is created or replaced, and only
    // the exit code tells that it holds none.
    return cards.empty() ? kNothing : kDone;
}

int RunExportWords(const std::u16string& dir, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        ShowNoticeText(u"사용법: soldaon-dict export-words 기준폴더 [파일]");
        return kFailed;
    }
    CharacterTable table;
    if (!LoadTable(dir, table)) return kFailed;
    std::vector<Card> cards;
    WordStatus status = WordStatus::kOk;
    if (!OwnWordCards(table, dir, Utf8ToUtf16(args[0]), cards, &status)) {
        ShowWordStatus(status);
        // Some statuses have no text of their own; the general word data message then keeps the
        // failure from passing silently.
        if (WordStatusText(status).empty()) ShowNoticeText(msg::kWordDataError);
        return kFailed;
    }
    const std::string text = FormatCards(cards);
    // The reference folder is always the first argument, so a single argument means standard
    // output and the file name, if any, is the second.
    if (args.size() == 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (!WriteFileAtomically(args[1], text)) {
        ShowNoticeText(u"파일을 쓸 수 없습니다: " + Utf8ToUtf16(args[1]));
        return kFailed;
    }
    return cards.empty() ? kNothing : kDone;
}

}  // namespace soldaon::dict
