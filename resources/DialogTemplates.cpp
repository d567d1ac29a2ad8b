// The dialog templates of the program: every control of every page and of the conversion
// dialog, with its id, kind, place in dialog units (x, y, w, h), caption, style and list
// contents.
#include "resources/DialogTemplates.h"

#include "resources/ResourceIds.h"

namespace soldaon::ui {

namespace {

namespace s = style;
using K = ControlKind;

constexpr const char16_t* kReadings[] = {
#include "resources/ReadingList.inc"
};
static_assert(std::size(kReadings) == 473);

constexpr const char16_t* kOneToThirty[] = {
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10",
    u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20",
    u"21", u"22", u"23", u"24", u"25", u"26", u"27", u"28", u"29", u"30",
};
constexpr std::span<const char16_t* const> kOneToSeventeen(kOneToThirty, 17);

constexpr const char16_t* kZeroToSixteen[] = {
    u"0", u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",
    u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"16",
};

constexpr uint32_t kEditLine = s::kBorder | s::kAutoHScroll;
constexpr uint32_t kReadOnlyLine = s::kBorder | s::kAutoHScroll | s::kReadOnly;
constexpr uint32_t kGridStyle = s::kBorder;

// 104: About...
constexpr ControlSpec kAbout[] = {
    {1038, K::kIcon, 18, 6, 20, 20, u"", s::kNone, {}, res::kAppIcon},
    {kNoId, K::kStatic, 49, 6, 48, 8, u"솔다온 2.0", s::kNone},
    {kNoId, K::kStatic, 84, 19, 40, 8, u"2003년 4월", s::kNone},
    {1037, K::kEdit, 3, 48, 133, 93, u"", s::kBorder | s::kMultiLine | s::kVScroll},
};

// 105: 부수
constexpr ControlSpec kRadical[] = {
    {kNoId, K::kStatic, 3, 2, 22, 8, u"부수획", s::kNone},
    {2028, K::kComboBox, 3, 12, 22, 80, u"", s::kDropList | s::kVScroll, kOneToSeventeen},
    {2030, K::kPushButton, 44, 15, 37, 10, u"◀", s::kNone},
    {2031, K::kPushButton, 92, 15, 37, 10, u"▶", s::kNone},
    {kNoId, K::kStatic, 3, 31, 28, 8, u"나머지획", s::kNone},
    {1010, K::kComboBox, 3, 41, 22, 80, u"", s::kDropList | s::kVScroll, kZeroToSixteen},
    {1006, K::kPushButton, 26, 40, 18, 13, u"찾기", s::kNone},
    {1023, K::kPushButton, 44, 26, 91, 28, u"", s::kOwnerDraw},
    {1002, K::kEdit, 3, 55, 133, 12, u"", kReadOnlyLine},
    {1036, K::kGrid, 3, 68, 133, 72, u"", kGridStyle},
};

// 106: 총획
constexpr ControlSpec kStrokes[] = {
    {kNoId, K::kStatic, 4, 7, 15, 8, u"총획", s::kNone},
    {2019, K::kComboBox, 19, 5, 28, 99, u"", s::kDropDown | s::kVScroll, kOneToThirty},
    {1007, K::kPushButton, 53, 5, 13, 10, u"1", s::kNone},
    {1009, K::kPushButton, 66, 5, 13, 10, u"2", s::kNone},
    {1011, K::kPushButton, 79, 5, 13, 10, u"3", s::kNone},
    {1012, K::kPushButton, 92, 5, 13, 10, u"4", s::kNone},
    {1013, K::kPushButton, 105, 5, 13, 10, u"5", s::kNone},
    {1014, K::kPushButton, 53, 15, 13, 10, u"6", s::kNone},
    {1015, K::kPushButton, 66, 15, 13, 10, u"7", s::kNone},
    {1016, K::kPushButton, 79, 15, 13, 10, u"8", s::kNone},
    {1017, K::kPushButton, 92, 15, 13, 10, u"9", s::kNone},
    {1018, K::kPushButton, 105, 15, 13, 10, u"0", s::kNone},
    {2029, K::kPushButton, 118, 5, 18, 20, u"CLR", s::kNone},
    {1006, K::kPushButton, 5, 26, 34, 15, u"찾기", s::kNone},
    {1023, K::kPushButton, 44, 26, 91, 28, u"", s::kOwnerDraw},
    {1002, K::kEdit, 3, 55, 133, 12, u"", kReadOnlyLine},
    {1035, K::kGrid, 3, 68, 133, 72, u"", kGridStyle},
};

// 107: 독음
constexpr ControlSpec kReading[] = {
    {kNoId, K::kStatic, 4, 7, 15, 8, u"독음", s::kNone},
    {1008, K::kComboBox, 19, 5, 28, 99, u"", s::kDropDown | s::kSorted | s::kVScroll, kReadings},
    {1019, K::kPushButton, 51, 5, 12, 10, u"ㄱ", s::kNone},
    {1020, K::kPushButton, 63, 5, 12, 10, u"ㄴ", s::kNone},
    {1021, K::kPushButton, 75, 5, 12, 10, u"ㄷ", s::kNone},
    {1022, K::kPushButton, 87, 5, 12, 10, u"ㄹ", s::kNone},
    {2024, K::kPushButton, 99, 5, 12, 10, u"ㅁ", s::kNone},
    {2025, K::kPushButton, 111, 5, 12, 10, u"ㅂ", s::kNone},
    {2026, K::kPushButton, 123, 5, 12, 10, u"ㅅ", s::kNone},
    {2027, K::kPushButton, 51, 15, 12, 10, u"ㅇ", s::kNone},
    {1028, K::kPushButton, 63, 15, 12, 10, u"ㅈ", s::kNone},
    {1029, K::kPushButton, 75, 15, 12, 10, u"ㅊ", s::kNone},
    {1030, K::kPushButton, 87, 15, 12, 10, u"ㅋ", s::kNone},
    {1031, K::kPushButton, 99, 15, 12, 10, u"ㅌ", s::kNone},
    {1032, K::kPushButton, 111, 15, 12, 10, u"ㅍ", s::kNone},
    {1033, K::kPushButton, 123, 15, 12, 10, u"ㅎ", s::kNone},
    {1006, K::kPushButton, 5, 26, 34, 15, u"찾기", s::kNone},
    {1023, K::kPushButton, 44, 26, 91, 28, u"", s::kOwnerDraw},
    {1002, K::kEdit, 3, 55, 133, 12, u"", kReadOnlyLine},
    {1034, K::kGrid, 3, 68, 133, 72, u"", kGridStyle},
};

// 143: 단어
constexpr ControlSpec kWord[] = {
    {kNoId, K::kStatic, 2, 4, 15, 8, u"단어", s::kNone},
    {1003, K::kEdit, 18, 2, 53, 12, u"", kEditLine},
    {1006, K::kPushButton, 72, 2, 31, 12, u"찾기", s::kNone},
    {1008, K::kPushButton, 105, 2, 31, 12, u"삭제", s::kNone},
    {1000, K::kListBox, 2, 16, 123, 42, u"", s::kBorder | s::kNotify},
    {1041, K::kScrollBar, 126, 16, 10, 42, u"", s::kNone},
    {1002, K::kEdit, 2, 59, 134, 31, u"", s::kBorder | s::kMultiLine | s::kReadOnly | s::kVScroll},
    {1032, K::kGrid, 2, 91, 134, 50, u"", kGridStyle},
};

// 144: 단어등록
constexpr ControlSpec kRegister[] = {
    {kNoId, K::kStatic, 3, 4, 15, 8, u"단어", s::kNone},
    {1003, K::kEdit, 21, 3, 75, 12, u"", kEditLine},
    {1045, K::kPushButton, 98, 3, 37, 12, u"한자변환", s::kNone},
    {kNoId, K::kStatic, 3, 19, 15, 8, u"한자", s::kNone},
    {1023, K::kPushButton, 21, 19, 114, 24, u"", s::kOwnerDraw},
    {kNoId, K::kStatic, 3, 48, 67, 8, u"뜻 풀이 (생략가능)", s::kNone},
    {1047, K::kEdit, 3, 59, 132, 62, u"", s::kBorder | s::kMultiLine | s::kVScroll},
    {1005, K::kPushButton, 49, 125, 41, 14, u"등록", s::kNone},
};

// 145: the conversion dialog 한자변환
constexpr ControlSpec kConvert[] = {
    {1023, K::kPushButton, 1, 2, 75, 10, u"", s::kOwnerDraw},
    {1058, K::kStatic, 32, 13, 14, 10, u"", s::kCentre | s::kBorder},
    {1049, K::kGrid, 1, 24, 75, 40, u"", kGridStyle},
};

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

const DialogTemplate* FindDialogTemplate(int templateId) {
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == templateId) return &t;
    }
    return nullptr;
}

}  // namespace soldaon::ui
