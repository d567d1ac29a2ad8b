// SPDX-License-Identifier: MIT
#include "core/words/WordStatus.h"

#include <string>
#include <utility>

#include "core/app/DictionaryFiles.h"
#include "core/app/FailureText.h"
#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Turns the outcome of an action on the word dictionary into Korean message text and, for the
// three statuses about opening a file, into that file's bare name. WordStatusText picks the text
// from the status, ShowWordStatus adds the failure's cause and passes the whole on as a notice,
// and an empty text is the sign that there is nothing to show. The functions keep no state, so
// they can be called in any order.
constexpr char16_t kBusy[] = u"다른 프로그램이 단어사전을 쓰고 있습니다. 잠시 후 다시 하세요.";
constexpr char16_t kIndexError[] = u"단어사전 인덱스 파일에 오류가 있습니다.";
constexpr char16_t kTextTooLong[] =
    u"뜻 풀이가 너무 깁니다. 한자와 뜻 풀이를 합쳐 511바이트 안으로 줄이세요.";
constexpr char16_t kMemoWriteFailed[] = u"단어사전 뜻풀이 데이터 파일에 기록하지 못했습니다.";
constexpr char16_t kDeleteFailed[] = u"단어사전에서 단어를 삭제하지 못했습니다.";
constexpr char16_t kReadOnly[] = u"단어사전이 읽기 전용으로 열려 있어 바꿀 수 없습니다.";
constexpr char16_t kWriteFailed[] =
    u"단어사전 파일에 기록하지 못했습니다. 저장 공간을 확인하고 다시 하세요.";
constexpr char16_t kDamaged[] =
    u"단어사전 파일이 손상되어 바꿀 수 없습니다. soldaon-dict repair로 복구한 다음 다시 하세요.";
constexpr char16_t kRecoveryFailed[] =
    u"중단된 단어사전 변경을 되돌리지 못했습니다. 저장 장치를 확인한 다음 다시 하세요.";
constexpr char16_t kSyncFailed[] =
    u"변경한 내용을 디스크에 기록했는지 확인하지 못했습니다. 저장 장치를 확인하세요.";

}  // namespace

// The switch names each status and has no default, so a compiler that warns about unhandled
// enumerators points here when one is added.
std::u16string WordStatusText(WordStatus status, int32_t code) {
    switch (status) {
        case WordStatus::kBusy:
            return kBusy;
        case WordStatus::kTableError:
            return msg::kWordDataError;
        case WordStatus::kIndexError:
            return kIndexError;
        case WordStatus::kMemoError:
            return msg::kWordMemoError;
        case WordStatus::kReadOnly:
            return kReadOnly;
        case WordStatus::kBadWord:
            return msg::kWordLength;
        case WordStatus::kTextTooLong:
            return kTextTooLong;
        case WordStatus::kMemoWriteFailed:
            return kMemoWriteFailed;
        case WordStatus::kAddRecFailed:
            // code is read in this case alone: -3 gives "AddRec Error #: -3".
            return u"AddRec Error #: " + Utf8ToUtf16(std::to_string(code));
        case WordStatus::kDeleteFailed:
            return kDeleteFailed;
        case WordStatus::kSyncFailed:
            return kSyncFailed;
        case WordStatus::kWriteFailed:
            return kWriteFailed;
        case WordStatus::kDamaged:
            return kDamaged;
        case WordStatus::kRecoveryFailed:
            return kRecoveryFailed;
        case WordStatus::kOk:
        case WordStatus::kNotOpen:
        case WordStatus::kBadPosition:
        case WordStatus::kBadText:
            break;
    }
    return {};
}

void ShowWordStatus(const WordResult& result, int32_t code) {
    std::u16string text = WordStatusText(result.status, code);
    // The test comes before the detail is added, so a status without a message stays silent even
    // when its result carries a cause.
    if (!text.empty()) ShowNoticeText(WithFailureDetail(std::move(text), result.cause));
}

std::u16string WordFileOf(WordStatus status) {
    namespace files = dictionary_files;
    const char16_t* entry = status == WordStatus::kTableError   ? files::kWordTable.entry
                            : status == WordStatus::kIndexError ? files::kWordIndex.entry
                            : status == WordStatus::kMemoError  ? files::kWordMemo.entry
                                                                : nullptr;
    if (entry == nullptr) return std::u16string();
    // The skip is unconditional, so an entry that did not begin with a separator would lose the
    // first letter of its name.
    return std::u16string(entry + 1);  // the name without its "\"
}

}  // namespace soldaon
