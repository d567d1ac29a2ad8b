// SPDX-License-Identifier: MIT
#pragma once

// The ids of the controls of the dialog templates (resources/DialogTemplates.cpp). The
// templates place the controls under these ids, the pages find their controls by them, and
// the tests address the controls the same way.
//
// An id is unique within its template only: the same number names different controls in
// different templates, so each template has a namespace of its own. Controls without an id
// (the captions) are not listed.
namespace soldaon::ctl {

// What the three hanja lookup pages (templates 105, 106 and 107) share.
namespace lookup {
inline constexpr int kSearchButton = 1006;  // "찾기"
inline constexpr int kPanel = 1023;         // the chosen hanja, drawn large
inline constexpr int kDetail = 1002;        // the chosen hanja's explanation
}  // namespace lookup

// 104: About...
namespace about {
inline constexpr int kIcon = 1038;
inline constexpr int kReadme = 1037;
}  // namespace about

// 105: 부수
namespace radical {
inline constexpr int kGroupList = 2028;  // the radical's strokes
inline constexpr int kPreviousButton = 2030;
inline constexpr int kNextButton = 2031;
inline constexpr int kRemainingList = 1010;  // the remaining strokes
inline constexpr int kGrid = 1036;
}  // namespace radical

// 106: 총획
namespace strokes {
inline constexpr int kStrokesList = 2019;
// The pad's digit buttons, indexed by their digit.
inline constexpr int kDigitButtons[10] = {1018, 1007, 1009, 1011, 1012,
                                          1013, 1014, 1015, 1016, 1017};
inline constexpr int kClearButton = 2029;  // "CLR"
inline constexpr int kGrid = 1035;
}  // namespace strokes

// 107: 독음
namespace reading {
inline constexpr int kReadingList = 1008;
// The consonant buttons, ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ.
inline constexpr int kGiyeok = 1019;
inline constexpr int kNieun = 1020;
inline constexpr int kDigeut = 1021;
inline constexpr int kRieul = 1022;
inline constexpr int kMieum = 2024;
inline constexpr int kBieup = 2025;
inline constexpr int kSiot = 2026;
inline constexpr int kIeung = 2027;
inline constexpr int kJieut = 1028;
inline constexpr int kChieut = 1029;
inline constexpr int kKieuk = 1030;
inline constexpr int kTieut = 1031;
inline constexpr int kPieup = 1032;
inline constexpr int kHieut = 1033;
inline constexpr int kConsonantButtons[14] = {kGiyeok, kNieun, kDigeut, kRieul, kMieum,
                                              kBieup,  kSiot,  kIeung,  kJieut, kChieut,
                                              kKieuk,  kTieut, kPieup,  kHieut};
inline constexpr int kGrid = 1034;
}  // namespace reading

// 143: 단어
namespace word {
inline constexpr int kWordEdit = 1003;
inline constexpr int kSearchButton = 1006;  // "찾기"
inline constexpr int kDeleteButton = 1008;  // "삭제"
inline constexpr int kWordList = 1000;
inline constexpr int kScrollBar = 1041;
inline constexpr int kExplanation = 1002;
inline constexpr int kGrid = 1032;
}  // namespace word

// 144: 단어등록
namespace registration {
inline constexpr int kWordEdit = 1003;
inline constexpr int kConvertButton = 1045;  // "한자변환"
inline constexpr int kHanjaForm = 1023;
inline constexpr int kExplanationEdit = 1047;
inline constexpr int kRegisterButton = 1005;  // "등록"
}  // namespace registration

// 145: the conversion dialog 한자변환
namespace convert {
inline constexpr int kResultBox = 1023;
inline constexpr int kSyllable = 1058;
inline constexpr int kGrid = 1049;
}  // namespace convert

}  // namespace soldaon::ctl
