// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tests/support/DictionaryFixture.h"

namespace soldaon::test {

// A dozen word entries, not in key order, one word twice, with texts of one to five memo
// blocks: the dictionary that the crash and write-fault tests stop and break.
inline std::vector<WordRecord> MixedWordRecords() {
    return {
        {u"마음", u"心情@"},
        {u"가방", u"家房@가방 " + std::u16string(20, u'가')},
        {u"하늘", u"河訥@"},
        {u"다리", u"多利@다리"},
        {u"한자", u"漢字@" + std::u16string(60, u'x')},
        {u"바다", u"婆多@"},
        {u"가나", u"可那@가나다라"},
        {u"아이", u"兒二@"},
        {u"자리", u"子利@" + std::u16string(30, u'리')},
        {u"나라", u"羅喇@"},
        {u"학교", u"學校@학교"},
        {u"한자", u"韓字@같은 단어"},
    };
}

}  // namespace soldaon::test
