// SPDX-License-Identifier: MIT
#pragma once

#include "core/words/WordDictionary.h"

class QWidget;

namespace soldaon {

// What the word pages do when a change is refused because the word dictionary is broken:
// they ask whether to repair it (WordRepair.h), and on "복구" repair it and say what the
// repair kept; "취소" changes nothing. The question is a modal message box with the caption
// "알림" over parent.
class RepairOffer {
  public:
    // Asks, repairs when the user agrees, and reports through the notices. True when the
    // dictionary was repaired.
    static bool Ask(QWidget* parent, const WordDictionaryPaths& paths);

    static constexpr char16_t kQuestion[] =
        u"단어사전 파일이 손상되어 바꿀 수 없습니다. 읽을 수 있는 단어를 모두 살려 "
        u"단어사전을 복구할까요? 손상된 파일은 WordDic-broken 이름으로 남겨 둡니다.";
    static constexpr char16_t kRepair[] = u"복구";
    static constexpr char16_t kCancel[] = u"취소";
};

}  // namespace soldaon
