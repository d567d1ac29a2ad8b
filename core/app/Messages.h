// SPDX-License-Identifier: MIT
#pragma once

// The fixed texts that the system shows with ShowNoticeText (the numbered ones are in the
// string table, resources/StringTable.inc).
namespace soldaon::msg {

// Holds ready-made Korean notice wordings as UTF-16 constants, defined inline so that a source
// file can include them without making a second definition.
inline constexpr char16_t kBadInstall[] = u"설치가 잘못 되었습니다. 다시 인스톨 하세요";
inline constexpr char16_t kHanjaDataError[] = u"사전 데이터 파일에 오류가 있습니다.";
inline constexpr char16_t kHanjaMemoError[] = u"의미 데이터 파일에 오류가 있습니다.";
inline constexpr char16_t kReadingIndexError[] = u"독음 인덱스 파일에 오류가 있습니다.";
inline constexpr char16_t kRadicalIndexError[] = u"부수 인덱스 파일에 오류가 있습니다.";
inline constexpr char16_t kStrokesIndexError[] = u"총획 인덱스 파일에 오류가 있습니다.";
inline constexpr char16_t kHanjaBusy[] =
    u"다른 프로그램이 한자사전을 쓰고 있습니다. 잠시 후 다시 하세요.";
inline constexpr char16_t kWordDataError[] = u"단어사전 데이터 파일에 오류가 있습니다.";
inline constexpr char16_t kWordMemoError[] = u"단어사전 뜻풀이 데이터 파일에 오류가 있습니다.";
// The limits of 2 and 7 are spelled out in the wording, so a change to the accepted length has to
// change this text as well.
inline constexpr char16_t kWordLength[] = u"2자 이상 7자 이하의 한글 단어를 입력하세요";
// string_id has a constant of the same name, but that one is a number for ShowNotice with a
// different wording; this is text for ShowNoticeText.
inline constexpr char16_t kHangulOnly[] = u"한글만 입력하세요";
inline constexpr char16_t kSelectWordInList[] = u"단어 리스트에서 삭제할 단어를 선택하세요";
inline constexpr char16_t kSelectFormInGrid[] =
    u"하단에 있는 검색된 한자단어 리스트에서 삭제할 단어를 선택하세요";
inline constexpr char16_t kRegistered[] = u"단어를 등록하였습니다.";
// The two literals join into one text, and the space ending the first keeps the words apart.
inline constexpr char16_t kNoHanjaFont[] =
    u"PDA에 한자폰트가 설치되어있지 않습니다. 한자가 설치되어 있지 않으면 한자를 보여줄 수 "
    u"없습니다.";
inline constexpr char16_t kNoReadme[] = u"Readme.txt 파일을 읽을 수 없습니다.";

}  // namespace soldaon::msg
