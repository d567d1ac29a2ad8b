// SPDX-License-Identifier: MIT
// soldaon-dict: the dictionaries from the command line, through the same stores the
// application uses. Output is UTF-8, one item a line; messages go to standard error.
// Exit status: 0 done or found, 1 nothing found or faults found, 2 bad usage, bad input or a
// file error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/app/DictionaryFiles.h"
#include "core/app/FailureText.h"
#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "core/hanja/HanjaSchema.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "core/words/WordCompactor.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordRepair.h"
#include "core/words/WordSpace.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/RollbackJournal.h"
#include "platform/SettingsStore.h"
#include "platform/Utf8.h"
#include "tools/soldaon-dict/BuildCommand.h"
#include "tools/soldaon-dict/DictionaryChecker.h"
#include "tools/soldaon-dict/FindCommands.h"
#include "tools/soldaon-dict/OcrProgram.h"
#include "tools/soldaon-dict/ReadCommand.h"
#include "tools/soldaon-dict/RecognizeCommand.h"
#include "tools/soldaon-dict/WordInput.h"

namespace soldaon::dict {

namespace {

// Turns a command line into one action on the dictionaries and its exit status. Main installs the
// notice sink, reads the options before the command name into an Invocation and calls the handler
// that kCommands pairs with that name. The lookup and word handlers check their arguments, find
// the folder, open the store and print, so bad input is refused before a dictionary is opened.
// Results go to standard output, and messages reach standard error through the sink, which must
// therefore be in place before a handler runs.
constexpr int kDone = 0;
constexpr int kNothing = 1;
constexpr int kFailed = 2;

// String-table entries the lookups show.
constexpr int kNoHanja = string_id::kNoHanjaFound;
constexpr int kNotHangul = string_id::kHangulOnly;
constexpr int kNoReading = string_id::kEnterReading;
constexpr int kNoStrokes = string_id::kEnterStrokes;
constexpr int kNoWord = string_id::kNoWordFound;

constexpr char kUsage[] =
    "사용법: soldaon-dict [--dir 폴더] 명령 [인수...]\n"
    "  reading 음절                 독음으로 한자 찾기\n"
    "  strokes 총획                 총획으로 한자 찾기\n"
    "  radical 부수번호 나머지획수  부수와 나머지 획수로 한자 찾기\n"
    "  words [처음 [개수]]          색인 순서의 단어 목록 (기본 0, 5)\n"
    "  word 단어                    단어의 한자 표기와 뜻 풀이\n"
    "  add-word 단어 한자 [뜻풀이]  단어 등록 (뜻 풀이의 \\n은 줄바꿈, \\\\는 \\)\n"
    "  delete-word 단어 한자        단어의 그 한자 표기 하나 삭제\n"
    "  find 찾을말                  한자·음·단어·훈·영어 뜻으로 찾기\n"
    "  hanja 한자                   한자 한 글자의 모든 음과 훈, 부수, 획수, 풀이\n"
    "  words-with 한자 [개수]       그 한자를 쓰는 단어\n"
    "  import 파일                  단어 파일(탭 구분, 또는 음:한자:풀이)의 단어를 한 번에 등록\n"
    "  export-favourites [파일]     즐겨찾기를 단어 카드 파일로\n"
    "  export-words 기준폴더 [파일] 기준폴더의 단어사전에 없는 단어(직접 등록한 단어)를\n"
    "                               단어 카드 파일로\n"
    "  read [--format hangul|paren|ruby|tsv] [파일|-]\n"
    "                               국한문 글의 한자 단어마다 한글 독음 (UTF-8)\n"
    "  check                        사전 파일 검사, 오류마다 한 줄\n"
    "  repair                       손상된 단어사전에서 읽을 수 있는 단어를 모두 살려\n"
    "                               새 단어사전을 만듦 (옛 파일은 WordDic-broken.*로 남김)\n"
    "  compact                      지운 단어가 남긴 빈자리를 없애 단어사전 파일을 줄임;\n"
    "                               파일마다 줄이기 전과 뒤의 크기를 보여 줌\n"
    "  build 폴더 [--unihan 폴더] [--hanja-table 파일] [--decomposition 파일]\n"
    "                               공개 자료로 사전 파일과 Readme.txt 만들기\n"
    "  remaining-strokes 폴더 [파일]  부수표의 나머지 획수 목록 만들기\n"
    "  decomposition 표 파일 [--unihan 폴더]\n"
    "                               hanzi 패키지의 분해표로 data/cjk-decomp.txt 만들기\n"
    "  reference-strokes 표 파일 [--unihan 폴더]\n"
    "                               hanja 패키지의 필순으로 data/reference-strokes.tsv 만들기\n"
    "  word-counts 폴더 파일         한국어 문서에서 단어 빈도를 세어 data/word-counts.tsv 만들기\n"
    "  setup 폴더                   InstallDir가 없으면 폴더로 정함;\n"
    "                               설치 폴더와 장치 루트를 보여 줌\n"
    "  recognize [--top 개수] [--model 파일]\n"
    "                               표준 입력의 손글씨 한 줄마다 후보 한자 (기본 10개)\n"
    "  ocr [--read | --tsv] 그림파일\n"
    "                               그림(PNG, JPEG, TIFF, WebP)의 글을 줄마다, 한자는 한국 "
    "자형으로;\n"
    "                               --read는 그 글의 한글 읽기\n"
    "--dir 폴더가 없으면 InstallDir가 가리키는 폴더의 사전을, InstallDir도 없으면 설치된\n"
    "사전으로 만든 사용자 사전 폴더를 씁니다. --version은 판을 보여 줍니다.\n";

// Writes by length, so a NUL inside the text does not cut the line short as fputs would.
void WriteLine(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

// Output names each hanja by its unified ideograph, never by the compatibility ideograph
// that a second code page 949 code of the character decodes to.
void Print(const std::u16string& text) {
    WriteLine(stdout, Utf16ToUtf8(UnifiedIdeographs(text)));
}

// The notice sink of the tool: every message of the stores, on standard error.
void InstallNoticeSink() {
    // The lambda captures nothing, so the sink stays valid however long the stores keep it.
    SetNoticeSink([](const std::u16string& text) { WriteLine(stderr, Utf16ToUtf8(text)); });
}

// Shows a message and gives the exit status.
int Say(const std::u16string& message, int status) {
    ShowNoticeText(message);
    return status;
}
// The same as Say for a message kept in the string table: SayString(kNoWord, kNothing) shows entry
// 10 and returns 1.
int SayString(int stringId, int status) {
    ShowNotice(stringId);
    return status;
}
int Refuse(const std::u16string& message) {
    return Say(message, kFailed);
}

// Returns the failure status, so a handler can write "return Usage();" for a wrong number of
// arguments.
int Usage() {
    std::fputs(kUsage, stderr);
    return kFailed;
}

// A decimal number of at most maxDigits digits, nothing else.
std::optional<int> ParseDecimal(const std::string& text, size_t maxDigits) {
    // The limit on digits is what keeps value inside an int: the callers allow 9 at most, and
    // 999999999 fits. A larger maxDigits could overflow below. Leading zeros count as digits, so
    // "007" passes a limit of 3 but not of 2.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The command line after parsing. args holds everything after the command name, options included,
// because the common options are read only in front of it.
struct Invocation {
    // Without a value when --dir was not given, which is what sends DictionaryFolder to
    // InstallDir.
    std::optional<std::u16string> dir;  // --dir
    std::string command;
    std::vector<std::string> args;
};

// The folder to work on: --dir, else InstallDir.
std::optional<std::u16string> DictionaryFolder(const Invocation& call) {
    if (call.dir) return call.dir;
    std::optional<std::u16string> dir = ReadInstallDir();
    // The message is shown here, so callers only have to return kFailed when they get no folder.
    if (!dir) ShowNoticeText(msg::kBadInstall);
    return dir;
}

// Runs one hanja search and prints its lines, each part separated by a tab.
int PrintHanja(const Invocation& call, int mode, const std::u16string& key,
               const std::u16string& filter) {
    std::optional<std::u16string> dir = DictionaryFolder(call);
    if (!dir) return kFailed;
    std::vector<FoundHanja> records;
    const HanjaLookup search = FindHanjaIn(*dir, mode, key, filter, records);
    for (const FoundHanja& record : records) {
        const std::vector<std::u16string> parts = SplitResultLine(JoinResultLine(record));
        std::u16string out = EscapeField(parts[0]);
        for (size_t k = 1; k < parts.size(); ++k) out += u'\t' + EscapeField(parts[k]);
        Print(out);
    }
    if (const char16_t* message = HanjaLookupMessage(search)) ShowNoticeText(message);
    if (search.Failed()) return kFailed;
    if (search.status == HanjaStatus::kNothingFound || records.empty()) {
        ShowNotice(kNoHanja);
        return kNothing;
    }
    return kDone;
}

int Reading(const Invocation& call) {
    if (call.args.size() != 1) return Usage();
    const std::u16string key = Utf8ToUtf16(call.args[0]);
    if (key.empty()) return SayString(kNoReading, kFailed);
    // Accepts one composed syllable only: "가" passes, while a lone consonant such as "ㄱ" (U+3131)
    // lies outside the range.
    if (key.size() != 1 || key[0] < 0xAC00 || key[0] > 0xD7A3)
        return SayString(kNotHangul, kFailed);
    return PrintHanja(call, kByReading, key, u"");
}

int Strokes(const Invocation& call) {
    if (call.args.size() != 1) return Usage();
    if (call.args[0].empty()) return SayString(kNoStrokes, kFailed);
    // Only checks the argument; the number is not used. The typed text itself becomes the key,
    // leading zero and all.
    if (!ParseDecimal(call.args[0], 2)) return Refuse(u"총획은 두 자리 이내의 십진수로 입력하세요");
    return PrintHanja(call, kByStrokes, Utf8ToUtf16(call.args[0]), u"");
}

int Radical(const Invocation& call) {
    if (call.args.size() != 2) return Usage();
    std::optional<int> radical = ParseDecimal(call.args[0], 3);
    // Three digits allow up to 999, so the bound by kRadicalCount is still needed. 0 is accepted.
    if (!radical || *radical >= HanjaSchema::kRadicalCount) {
        return Refuse(u"부수 번호는 0에서 " +
                      Utf8ToUtf16(std::to_string(HanjaSchema::kRadicalCount - 1)) +
                      u" 사이의 십진수로 입력하세요");
    }
    if (!ParseDecimal(call.args[1], 2)) {
        return Refuse(u"나머지 획수는 두 자리 이내의 십진수로 입력하세요");
    }
    // Both numbers go on as text: the radical is the key and the remaining strokes are the filter.
    return PrintHanja(call, kByRadical, Utf8ToUtf16(call.args[0]), Utf8ToUtf16(call.args[1]));
}

// Opens the word dictionary of the folder for one action; reports a failure.
bool OpenWords(WordDictionary& words, WordDictionary::Access access, WordDictionary::Texts texts) {
    WordResult status = words.Open(access, texts);
    ShowWordStatus(status);
    return status == WordStatus::kOk;
}

std::optional<WordDictionaryPaths> WordPaths(const Invocation& call) {
    std::optional<std::u16string> dir = DictionaryFolder(call);
    if (!dir) return std::nullopt;
    return WordDictionaryPaths::In(*dir);
}

int Words(const Invocation& call) {
    if (call.args.size() > 2) return Usage();
    // The defaults of the usage text: five words from the start of the index.
    int first = 0;
    int count = 5;
    if (!call.args.empty()) {
        std::optional<int> v = ParseDecimal(call.args[0], 9);
        if (!v) return Refuse(u"처음 위치는 0 이상의 십진수로 입력하세요");
        first = *v;
    }
    if (call.args.size() == 2) {
        std::optional<int> v = ParseDecimal(call.args[1], 9);
        if (!v) return Refuse(u"개수는 0 이상의 십진수로 입력하세요");
        count = *v;
    }
    std::optional<WordDictionaryPaths> paths = WordPaths(call);
    if (!paths) return kFailed;
    WordDictionary words(*paths);
    // The listing prints words alone, so the dictionary is opened without its texts.
    if (!OpenWords(words, WordDictionary::Access::kRead, WordDictionary::Texts::kWithout)) {
        return kFailed;
    }
    // The end is cut to the number of words. With first 10, count 5 and 12 words it is 12, so
    // positions 10 and 11 are printed. A first position past the last word, or a count of 0, runs
    // no loop and gives status 1.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + count, words.WordCount());
    int printed = 0;
    for (int64_t p = first; p < end; ++p) {
        std::u16string word;
        if (words.WordAt(static_cast<int32_t>(p), word) != WordStatus::kOk) break;
        // The position comes first on the line, so it can be given back as the start of a later
        // listing.
        Print(Utf8ToUtf16(std::to_string(p)) + u'\t' + EscapeField(word));
        ++printed;
    }
    return printed > 0 ? kDone : kNothing;
}

int Word(const Invocation& call) {
    if (call.args.size() != 1) return Usage();
    const std::u16string word = Utf8ToUtf16(call.args[0]);
    if (std::u16string why = CheckWord(word); !why.empty()) return Refuse(why);
    std::optional<WordDictionaryPaths> paths = WordPaths(call);
    if (!paths) return kFailed;
    WordDictionary words(*paths);
    if (!OpenWords(words, WordDictionary::Access::kRead, WordDictionary::Texts::kWith)) {
        return kFailed;
    }
    int32_t first = -1;
    int32_t last = -1;
    if (const WordStatus found = words.FindWord(word, first, last); found != WordStatus::kOk) {
        ShowWordStatus(found);
        return kFailed;
    }
    if (first < 0) return SayString(kNoWord, kNothing);
    for (int32_t p = first; p <= last; ++p) {
        WordEntry entry;
        if (words.EntryAt(p, entry) != WordStatus::kOk) {
            // The pages end the listing at such an entry; the tool says so.
            return Refuse(u"뜻풀이에 \"@\"가 없거나 읽을 수 없는 항목에서 목록을 멈췄습니다");
        }
        Print(EscapeField(entry.form) + u'\t' + EscapeField(entry.explanation));
    }
    return kDone;
}

int AddWord(const Invocation& call) {
    if (call.args.size() < 2 || call.args.size() > 3) return Usage();
    const std::u16string word = Utf8ToUtf16(call.args[0]);
    const std::u16string form = Utf8ToUtf16(call.args[1]);
    const std::u16string explanation =
        call.args.size() == 3 ? UnescapeExplanation(Utf8ToUtf16(call.args[2])) : u"";
    if (std::u16string why = CheckWord(word); !why.empty()) return Refuse(why);
    if (std::u16string why = CheckForm(word, form); !why.empty()) return Refuse(why);
    if (std::u16string why = CheckExplanation(form, explanation); !why.empty()) return Refuse(why);

    std::optional<WordDictionaryPaths> paths = WordPaths(call);
    if (!paths) return kFailed;
    WordDictionary words(*paths);
    if (!OpenWords(words, WordDictionary::Access::kChange, WordDictionary::Texts::kWith)) {
        return kFailed;
    }
    int32_t address = 0;
    const WordResult status = words.AddEntry(word, form, explanation, &address);
    words.Close();
    if (status == WordStatus::kWriteFailed) {
        // Most often a full disk: the message says how much room the addition takes, and the
        // line below it which file and why.
        ShowNoticeText(WithFailureDetail(
            WordSpace::WriteFailedMessage(*paths, word, form, explanation), status.cause));
        return kFailed;
    }
    if (status != WordStatus::kOk) {
        ShowWordStatus(status, address);
        return kFailed;
    }
    ShowNoticeText(msg::kRegistered);
    return kDone;
}

int DeleteWord(const Invocation& call) {
    if (call.args.size() != 2) return Usage();
    const std::u16string word = Utf8ToUtf16(call.args[0]);
    const std::u16string form = Utf8ToUtf16(call.args[1]);
    if (std::u16string why = CheckWord(word); !why.empty()) return Refuse(why);
    if (std::u16string why = CheckForm(word, form); !why.empty()) return Refuse(why);

    std::optional<WordDictionaryPaths> paths = WordPaths(call);
    if (!paths) return kFailed;
    WordDictionary words(*paths);
    if (!OpenWords(words, WordDictionary::Access::kChange, WordDictionary::Texts::kWith)) {
        return kFailed;
    }
    int32_t first = -1;
    int32_t last = -1;
    if (const WordStatus found = words.FindWord(word, first, last); found != WordStatus::kOk) {
        ShowWordStatus(found);
        return kFailed;
    }
    if (first < 0) return SayString(kNoWord, kNothing);
    for (int32_t p = first; p <= last; ++p) {
        WordEntry entry;
        if (words.EntryAt(p, entry) != WordStatus::kOk) break;  // the listing ends here
        // Either code of a character names it.
        if (UnifiedIdeographs(entry.form) != UnifiedIdeographs(form)) continue;
        const WordResult status = words.DeleteEntry(p);
        words.Close();
        if (status != WordStatus::kOk) {
            ShowWordStatus(status);
            return kFailed;
        }
        ShowNoticeText(u"단어를 삭제하였습니다.");
        return kDone;
    }
    return Say(u"그 한자 표기로 등록된 단어가 없습니다.", kNothing);
}

int Check(const Invocation& call) {
    if (!call.args.empty()) return Usage();
    std::optional<std::u16string> dir = DictionaryFolder(call);
    if (!dir) return kFailed;
    // Readers of the word dictionary share its lock; a change in progress is waited for.
    FileLock lock;
    if (lock.Acquire(WordDictionaryPaths::In(*dir).table, FileLock::Mode::kShared,
                     WordDictionary::kDefaultLockWait) == FileLock::Result::kBusy) {
        ShowWordStatus(WordStatus::kBusy);
        return kFailed;
    }
    // A change that a program left unfinished is undone by the next opening; until then the
    // word files hold part of it, which is no fault of theirs: the change is reported instead.
    // A journal written for other files (a backup copied in since) is not played back, so the
    // files' faults are their own.
    const WordDictionaryPaths paths = WordDictionaryPaths::In(*dir);
    const std::string journalPath = paths.Journal();
    File journal;
    const bool hot = journal.OpenReadOnly(journalPath) && journal.Length() > 0;
    (void)journal.Close();  // read-only: there is nothing to lose in closing
    const bool stale =
        hot && RollbackJournal::Examine(journalPath, {paths.table, paths.index, paths.memo}) ==
                   RollbackJournal::Found::kStale;
    const bool pending = hot && !stale;
    int shown = 0;
    DictionaryChecker checker([&](const std::string& line) {
        if (pending && line.starts_with("WordDic.")) return;
        WriteLine(stdout, line);
        ++shown;
    });
    // The lock is held while the files are read, not while they are checked.
    checker.CheckFolder(*dir, [&lock] { lock.Release(); });
    if (stale) {
        WriteLine(stdout,
                  "WordDic.jnl: 끝나지 않은 변경의 기록이 지금의 단어사전 파일과 맞지 않습니다. "
                  "다음에 열 때 되돌리지 않고 WordDic.jnl-stale로 옮깁니다.");
    } else if (pending) {
        WriteLine(stdout,
                  "WordDic.jnl: 끝나지 않은 변경의 기록이 있습니다. 단어사전을 다음에 "
                  "열 때 되돌립니다 (soldaon-dict words).");
    }
    if (File::Exists(RollbackJournal::SetAsidePath(journalPath))) {
        WriteLine(stdout,
                  "WordDic.jnl-stale: 단어사전 파일이 바뀌어 되돌리지 않은 변경의 기록입니다. "
                  "지금의 단어사전에는 쓰이지 않으니 지워도 됩니다.");
    }
    return shown == 0 && !hot ? kDone : kNothing;
}

// repair: salvages every readable entry of the word dictionary into sound files, keeping the
// old ones under a second name; one line on standard output per entry that was kept with its
// text cut, and per entry that could not be kept.
int Repair(const Invocation& call) {
    if (!call.args.empty()) return Usage();
    std::optional<WordDictionaryPaths> paths = WordPaths(call);
    if (!paths) return kFailed;
    const WordRepair::Outcome outcome = WordRepair::Run(*paths);
    if (outcome.status != WordStatus::kOk) {
        ShowNoticeText(WordRepair::Report(outcome));
        return kFailed;
    }
    for (const auto* list : {&outcome.cut, &outcome.lost}) {
        for (const WordRepair::Lost& entry : *list) {
            WriteLine(stdout, std::string(dictionary_files::kWordTable.name) + ": " +
                                  std::to_string(entry.address) + "\t" + Utf16ToUtf8(entry.word) +
                                  "\t" + Utf16ToUtf8(entry.reason));
        }
    }
    ShowNoticeText(WordRepair::Report(outcome));
    return kDone;
}

// compact: packs the word dictionary; one line on standard output per file with its size
// before and after, in bytes.
int Compact(const Invocation& call) {
    if (!call.args.empty()) return Usage();
    std::optional<WordDictionaryPaths> paths = WordPaths(call);
    if (!paths) return kFailed;
    const WordCompactor::Outcome outcome = WordCompactor::Run(*paths);
    ShowNoticeText(WordCompactor::Report(outcome));
    if (outcome.status != WordStatus::kOk) return kFailed;
    const WordCompactor::Sizes& b = outcome.before;
    const WordCompactor::Sizes& a = outcome.after;
    for (const auto& [name, before, after] :
         {std::tuple{dictionary_files::kWordTable.name, b.table, a.table},
          std::tuple{dictionary_files::kWordIndex.name, b.index, a.index},
          std::tuple{dictionary_files::kWordMemo.name, b.memo, a.memo}}) {
        WriteLine(stdout,
                  std::string(name) + "\t" + std::to_string(before) + "\t" + std::to_string(after));
    }
    return kDone;
}

// setup DIR: makes DIR the installation directory when InstallDir is not set (or cannot be
// read), and prints the setting in effect and the device root, for the set-up script.
int Setup(const Invocation& call) {
    if (call.args.size() != 1 || call.dir) return Usage();
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::absolute(call.args[0], error);
    if (error || !std::filesystem::is_directory(dir, error)) {
        return Refuse(u"설치 폴더가 없습니다: " + Utf8ToUtf16(call.args[0]));
    }
    // The programs name files by device paths, in which "\" separates folders: a host path
    // holding one would name another file.
    const std::string host = dir.lexically_normal().string();
    if (host.find('\\') != std::string::npos) {
        return Refuse(u"설치 폴더의 경로에 \"\\\"가 있어 쓸 수 없습니다: " + Utf8ToUtf16(host));
    }
    std::u16string missing;
    for (const char* name : {dictionary_files::kHanjaTable.name, dictionary_files::kHanjaMemo.name,
                             dictionary_files::kWordTable.name, dictionary_files::kWordMemo.name}) {
        if (!std::filesystem::is_regular_file(dir / name, error)) {
            missing += (missing.empty() ? u"" : u", ") + Utf8ToUtf16(name);
        }
    }
    if (!missing.empty()) {
        return Refuse(u"설치 폴더에 사전 파일이 없습니다(" + missing + u"): " + Utf8ToUtf16(host));
    }
    std::optional<std::u16string> installDir = ReadInstallDirSetting();
    if (!installDir) {
        const std::u16string value = Utf8ToUtf16(dir.lexically_normal().string());
        // ReadInstallDir reads at most 129 UTF-16 characters.
        if (value.size() > 129) return Refuse(u"설치 폴더의 경로가 129자보다 깁니다");
        if (!WriteSetting(u"InstallDir", value) || ReadInstallDirSetting() != value) {
            return Refuse(u"InstallDir 설정을 쓰지 못했습니다");
        }
        installDir = value;
    }
    Print(u"InstallDir\t" + *installDir);
    Print(u"DeviceRoot\t" + Utf8ToUtf16(DeviceRoot()));
    return kDone;
}

// The commands of FindCommands.h, on the folder of the call.
template <int (*Run)(const std::u16string&, const std::vector<std::string>&)>
int OnFolder(const Invocation& call) {
    // Making Run a template argument gives each command its own plain function of the type that
    // Command::run needs. The folder is found before Run sees the arguments, so a missing
    // installation is reported ahead of a usage error.
    std::optional<std::u16string> dir = DictionaryFolder(call);
    return dir ? Run(*dir, call.args) : kFailed;
}

// Passes on the arguments only. The folder of --dir is not looked up here, nor in the four
// handlers that follow.
int Build(const Invocation& call) {
    return RunBuildCommand(call.args, std::cout, std::cerr);
}

int RemainingStrokes(const Invocation& call) {
    return RunRemainingStrokesCommand(call.args, std::cout, std::cerr);
}

int Decomposition(const Invocation& call) {
    return RunDecompositionCommand(call.args, std::cout, std::cerr);
}

int ReferenceStrokes(const Invocation& call) {
    return RunReferenceStrokesCommand(call.args, std::cout, std::cerr);
}

int WordCounts(const Invocation& call) {
    return RunWordCountsCommand(call.args, std::cout, std::cerr);
}

// The one handler that reads standard input, so its ink lines can be piped in.
int Recognize(const Invocation& call) {
    return RunRecognizeCommand(call.args, std::cin, std::cout, std::cerr);
}

// Only a reading needs the dictionaries; the picture's text alone does not.
int Ocr(const Invocation& call) {
    std::u16string dir;
    if (std::find(call.args.begin(), call.args.end(), "--read") != call.args.end()) {
        std::optional<std::u16string> folder = DictionaryFolder(call);
        if (!folder) return kFailed;
        dir = *folder;
    }
    return RunOcrProgram(Utf16ToUtf8(dir), call.args);
}

// One row of the command table. A plain function pointer lets the table be constexpr, and a new
// command needs only a handler and a row.
struct Command {
    std::string_view name;
    int (*run)(const Invocation&);
};

// clang-format off
constexpr Command kCommands[] = {
    {"reading", Reading},
    {"strokes", Strokes},
    {"radical", Radical},
    {"words", Words},
    {"word", Word},
    {"add-word", AddWord},
    {"delete-word", DeleteWord},
    {"find", OnFolder<RunFind>},
    {"hanja", OnFolder<RunHanja>},
    {"words-with", OnFolder<RunWordsWith>},
    {"import", OnFolder<RunImport>},
    {"export-favourites", OnFolder<RunExportFavourites>},
    {"export-words", OnFolder<RunExportWords>},
    {"read", OnFolder<RunRead>},
    {"check", Check},
    {"repair", Repair},
    {"compact", Compact},
    {"build", Build},
    {"remaining-strokes", RemainingStrokes},
    {"decomposition", Decomposition},
    {"reference-strokes", ReferenceStrokes},
    {"word-counts", WordCounts},
    {"setup", Setup},
    {"recognize", Recognize},
    {"ocr", Ocr},
};
// clang-format on

}  // namespace

int Main(int argc, char** argv) {
    // First of all, so that messages from any later step have somewhere to go.
    InstallNoticeSink();
    Invocation call;
    int i = 1;
    // Stops at the first word that is not one of these options. An unknown option is thus taken
    // for the command name, matches no row and ends in the usage text.
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--dir") {
            if (i + 1 >= argc) return Usage();
            // Takes the next argument as the folder and steps over it. If --dir is repeated, the
            // last one counts.
            call.dir = Utf8ToUtf16(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kDone;
        } else if (a == "--version") {
            // The version macro must be a string literal, since it is joined to its neighbours at
            // compile time.
            std::fputs("soldaon-dict " SOLDAON_VERSION "\n", stdout);
            return kDone;
        } else {
            break;
        }
    }
    if (i >= argc) return Usage();
    call.command = argv[i++];
    // The rest goes to the command unread, which is how --top reaches recognize. A --dir placed
    // here is an ordinary argument too: "words --dir x" is refused because "--dir" is not a
    // number.
    for (; i < argc; ++i) call.args.emplace_back(argv[i]);
    for (const Command& command : kCommands) {
        // Names must match exactly; abbreviations are not accepted.
        if (command.name == call.command) return command.run(call);
    }
    return Usage();
}

}  // namespace soldaon::dict

int main(int argc, char** argv) {
    return soldaon::dict::Main(argc, argv);
}
