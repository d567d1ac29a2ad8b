// SPDX-License-Identifier: MIT
// The dialog templates of the program: every control of every page and of the conversion
// dialog, with its id, kind, place in dialog units (x, y, w, h), caption, style and list
// contents.
#include "resources/DialogTemplates.h"

#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"

namespace soldaon::ui {

namespace {

namespace s = style;
using K = ControlKind;

// Holds the layout of six pages and one conversion dialog as constexpr tables, one row per
// control, so the data needs no set-up at run time. List contents and shared style combinations
// come first because the control tables refer to them, and the control tables come before
// kTemplates, which ties each one to its resource id, caption, size and font. FindDialogTemplate
// is the way in from outside: it hands out a pointer into kTemplates, from which a caller reaches
// the control rows and their lists.
constexpr const char16_t* kReadings[] = {
#include "resources/ReadingList.inc"
};
// Stops the build when an entry is added to or dropped from the included list without changing
// this number. A forgotten comma is caught too: the compiler joins the two neighbouring literals
// into one, and the count falls to 472. The check covers the count, not the spelling or order of
// the entries.
static_assert(std::size(kReadings) == 473);

// Row n holds the number n + 1, so row 0 is "1" and row 29 is "30". The stroke count list of
// template 106 uses the whole array.
constexpr const char16_t* kOneToThirty[] = {
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10",
    u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20",
    u"21", u"22", u"23", u"24", u"25", u"26", u"27", u"28", u"29", u"30",
};
// A view of the first 17 entries of kOneToThirty, "1" to "17", for the radical stroke list of
// template 105. It copies nothing, so inserting or reordering entries at the front of that array
// changes this list as well.
constexpr std::span<const char16_t* const> kOneToSeventeen(kOneToThirty, 17);

// Starts at "0" because a character that is itself a radical has no remaining strokes. Here the
// row equals the number, unlike kOneToThirty, where it is one less.
constexpr const char16_t* kZeroToSixteen[] = {
    u"0", u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",
    u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"16",
};

// Shared by the word fields of templates 143 and 144, so a change here alters both.
constexpr uint32_t kEditLine = s::kBorder | s::kAutoHScroll;
// The explanation line of the three lookup pages, 105 to 107: kEditLine's flags plus kReadOnly.
constexpr uint32_t kReadOnlyLine = s::kBorder | s::kAutoHScroll | s::kReadOnly;
// Used by the grids of all five templates that have one: 105, 106, 107, 143 and 145.
constexpr uint32_t kGridStyle = s::kBorder;

// 104: About...
constexpr ControlSpec kAbout[] = {
    {ctl::about::kIcon, K::kIcon, 18, 6, 20, 20, u"", s::kNone, {}, res::kAppIcon},
    {kNoId, K::kStatic, 49, 6, 48, 8, u"솔다온 2.0", s::kNone},
    {kNoId, K::kStatic, 84, 19, 40, 8, u"2003년 4월", s::kNone},
    {ctl::about::kReadme, K::kEdit, 3, 48, 133, 93, u"", s::kBorder | s::kMultiLine | s::kVScroll},
};

// 105: 부수
constexpr ControlSpec kRadical[] = {
    {kNoId, K::kStatic, 3, 2, 22, 8, u"부수획", s::kNone},
    {ctl::radical::kGroupList, K::kComboBox, 3, 12, 22, 80, u"", s::kDropList | s::kVScroll,
     kOneToSeventeen},
    {ctl::radical::kPreviousButton, K::kPushButton, 44, 15, 37, 10, u"◀", s::kNone},
    {ctl::radical::kNextButton, K::kPushButton, 92, 15, 37, 10, u"▶", s::kNone},
    {kNoId, K::kStatic, 3, 31, 28, 8, u"나머지획", s::kNone},
    {ctl::radical::kRemainingList, K::kComboBox, 3, 41, 22, 80, u"", s::kDropList | s::kVScroll,
     kZeroToSixteen},
    {ctl::lookup::kSearchButton, K::kPushButton, 26, 40, 18, 13, u"찾기", s::kNone},
    {ctl::lookup::kPanel, K::kPushButton, 44, 26, 91, 28, u"", s::kOwnerDraw},
    {ctl::lookup::kDetail, K::kEdit, 3, 55, 133, 12, u"", kReadOnlyLine},
    {ctl::radical::kGrid, K::kGrid, 3, 68, 133, 72, u"", kGridStyle},
};

// 106: 총획
constexpr ControlSpec kStrokes[] = {
    {kNoId, K::kStatic, 4, 7, 15, 8, u"총획", s::kNone},
    {ctl::strokes::kStrokesList, K::kComboBox, 19, 5, 28, 99, u"", s::kDropDown | s::kVScroll,
     kOneToThirty},
    {ctl::strokes::kDigitButtons[1], K::kPushButton, 53, 5, 13, 10, u"1", s::kNone},
    {ctl::strokes::kDigitButtons[2], K::kPushButton, 66, 5, 13, 10, u"2", s::kNone},
    {ctl::strokes::kDigitButtons[3], K::kPushButton, 79, 5, 13, 10, u"3", s::kNone},
    {ctl::strokes::kDigitButtons[4], K::kPushButton, 92, 5, 13, 10, u"4", s::kNone},
    {ctl::strokes::kDigitButtons[5], K::kPushButton, 105, 5, 13, 10, u"5", s::kNone},
    {ctl::strokes::kDigitButtons[6], K::kPushButton, 53, 15, 13, 10, u"6", s::kNone},
    {ctl::strokes::kDigitButtons[7], K::kPushButton, 66, 15, 13, 10, u"7", s::kNone},
    {ctl::strokes::kDigitButtons[8], K::kPushButton, 79, 15, 13, 10, u"8", s::kNone},
    {ctl::strokes::kDigitButtons[9], K::kPushButton, 92, 15, 13, 10, u"9", s::kNone},
    {ctl::strokes::kDigitButtons[0], K::kPushButton, 105, 15, 13, 10, u"0", s::kNone},
    {ctl::strokes::kClearButton, K::kPushButton, 118, 5, 18, 20, u"CLR", s::kNone},
    {ctl::lookup::kSearchButton, K::kPushButton, 5, 26, 34, 15, u"찾기", s::kNone},
    {ctl::lookup::kPanel, K::kPushButton, 44, 26, 91, 28, u"", s::kOwnerDraw},
    {ctl::lookup::kDetail, K::kEdit, 3, 55, 133, 12, u"", kReadOnlyLine},
    {ctl::strokes::kGrid, K::kGrid, 3, 68, 133, 72, u"", kGridStyle},
};

// 107: 독음
constexpr ControlSpec kReading[] = {
    {kNoId, K::kStatic, 4, 7, 15, 8, u"독음", s::kNone},
    {ctl::reading::kReadingList, K::kComboBox, 19, 5, 28, 99, u"",
     s::kDropDown | s::kSorted | s::kVScroll, kReadings},
    {ctl::reading::kGiyeok, K::kPushButton, 51, 5, 12, 10, u"ㄱ", s::kNone},
    {ctl::reading::kNieun, K::kPushButton, 63, 5, 12, 10, u"ㄴ", s::kNone},
    {ctl::reading::kDigeut, K::kPushButton, 75, 5, 12, 10, u"ㄷ", s::kNone},
    {ctl::reading::kRieul, K::kPushButton, 87, 5, 12, 10, u"ㄹ", s::kNone},
    {ctl::reading::kMieum, K::kPushButton, 99, 5, 12, 10, u"ㅁ", s::kNone},
    {ctl::reading::kBieup, K::kPushButton, 111, 5, 12, 10, u"ㅂ", s::kNone},
    {ctl::reading::kSiot, K::kPushButton, 123, 5, 12, 10, u"ㅅ", s::kNone},
    {ctl::reading::kIeung, K::kPushButton, 51, 15, 12, 10, u"ㅇ", s::kNone},
    {ctl::reading::kJieut, K::kPushButton, 63, 15, 12, 10, u"ㅈ", s::kNone},
    {ctl::reading::kChieut, K::kPushButton, 75, 15, 12, 10, u"ㅊ", s::kNone},
    {ctl::reading::kKieuk, K::kPushButton, 87, 15, 12, 10, u"ㅋ", s::kNone},
    {ctl::reading::kTieut, K::kPushButton, 99, 15, 12, 10, u"ㅌ", s::kNone},
    {ctl::reading::kPieup, K::kPushButton, 111, 15, 12, 10, u"ㅍ", s::kNone},
    {ctl::reading::kHieut, K::kPushButton, 123, 15, 12, 10, u"ㅎ", s::kNone},
    {ctl::lookup::kSearchButton, K::kPushButton, 5, 26, 34, 15, u"찾기", s::kNone},
    {ctl::lookup::kPanel, K::kPushButton, 44, 26, 91, 28, u"", s::kOwnerDraw},
    {ctl::lookup::kDetail, K::kEdit, 3, 55, 133, 12, u"", kReadOnlyLine},
    {ctl::reading::kGrid, K::kGrid, 3, 68, 133, 72, u"", kGridStyle},
};

// 143: 단어
constexpr ControlSpec kWord[] = {
    {kNoId, K::kStatic, 2, 4, 15, 8, u"단어", s::kNone},
    {ctl::word::kWordEdit, K::kEdit, 18, 2, 53, 12, u"", kEditLine},
    {ctl::word::kSearchButton, K::kPushButton, 72, 2, 31, 12, u"찾기", s::kNone},
    {ctl::word::kDeleteButton, K::kPushButton, 105, 2, 31, 12, u"삭제", s::kNone},
    {ctl::word::kWordList, K::kListBox, 2, 16, 123, 42, u"", s::kBorder | s::kNotify},
    {ctl::word::kScrollBar, K::kScrollBar, 126, 16, 10, 42, u"", s::kNone},
    {ctl::word::kExplanation, K::kEdit, 2, 59, 134, 31, u"",
     s::kBorder | s::kMultiLine | s::kReadOnly | s::kVScroll},
    {ctl::word::kGrid, K::kGrid, 2, 91, 134, 50, u"", kGridStyle},
};

// 144: 단어등록
constexpr ControlSpec kRegister[] = {
    {kNoId, K::kStatic, 3, 4, 15, 8, u"단어", s::kNone},
    {ctl::registration::kWordEdit, K::kEdit, 21, 3, 75, 12, u"", kEditLine},
    {ctl::registration::kConvertButton, K::kPushButton, 98, 3, 37, 12, u"한자변환", s::kNone},
    {kNoId, K::kStatic, 3, 19, 15, 8, u"한자", s::kNone},
    {ctl::registration::kHanjaForm, K::kPushButton, 21, 19, 114, 24, u"", s::kOwnerDraw},
    {kNoId, K::kStatic, 3, 48, 67, 8, u"뜻 풀이 (생략가능)", s::kNone},
    {ctl::registration::kExplanationEdit, K::kEdit, 3, 59, 132, 62, u"",
     s::kBorder | s::kMultiLine | s::kVScroll},
    {ctl::registration::kRegisterButton, K::kPushButton, 49, 125, 41, 14, u"등록", s::kNone},
};

// 145: the conversion dialog 한자변환
constexpr ControlSpec kConvert[] = {
    {ctl::convert::kResultBox, K::kPushButton, 1, 2, 75, 10, u"", s::kOwnerDraw},
    {ctl::convert::kSyllable, K::kStatic, 32, 13, 14, 10, u"", s::kCentre | s::kBorder},
    {ctl::convert::kGrid, K::kGrid, 1, 24, 75, 40, u"", kGridStyle},
};

// The two numbers after the caption are the width and height in dialog units, and the controls
// have to fit inside them. In template 105 the grid ends at 3 + 133 = 136 of 139 across and 68 +
// 72 = 140 of 146 down; in template 145 it ends at 76 of 77 and 64 of 65. A control that is moved
// or enlarged needs the same sum. A new template needs its id in resources/ResourceIds.h and a row
// here, or the lookup does not find it.
constexpr DialogTemplate kTemplates[] = {
    {res::kAboutPage, u"About...", 139, 146, u"Tahoma", 9, kAbout},
    {res::kRadicalPage, u"부수", 139, 146, u"Tahoma", 9, kRadical},
    {res::kStrokesPage, u"총획", 139, 146, u"Tahoma", 9, kStrokes},
    {res::kReadingPage, u"독음", 139, 146, u"Tahoma", 9, kReading},
    {res::kWordPage, u"단어", 139, 146, u"Tahoma", 9, kWord},
    {res::kRegisterPage, u"단어등록", 139, 143, u"Tahoma", 9, kRegister},
    {res::kConvertDialog, u"한자변환", 77, 65, u"Tahoma", 16, kConvert},
};

}  // namespace

// Searches the rows in order and compares ids, so if two rows had the same id the first would win.
// The pointer refers to static constant data: it stays valid for the whole run and the caller must
// not delete it.
const DialogTemplate* FindDialogTemplate(int templateId) {
    // Bound by reference because the address of the row is returned; a copy would be gone when the
    // loop ends.
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == templateId) return &t;
    }
    return nullptr;
}

}  // namespace soldaon::ui
