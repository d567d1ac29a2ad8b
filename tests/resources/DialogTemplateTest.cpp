// SPDX-License-Identifier: MIT
// The templates as data: sizes, places, ids and list contents.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <QStringList>
#include <set>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ControlIds.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace soldaon::ui {
namespace {

// Holds the dialog templates to fixed expectations without creating a widget. Two tests check the
// arithmetic that turns dialog units into pixels, at the pages' base units and at those of a
// larger font. The others look templates up by the ids listed here and compare sizes, places,
// styles, captions and list items with literal tables. Positions in those tables are in dialog
// units, so a change to the conversion shows up in the first two tests only. A new template joins
// the general checks by being added to this array.
constexpr int kTemplateIds[] = {res::kAboutPage,    res::kRadicalPage, res::kStrokesPage,
                                res::kReadingPage,  res::kWordPage,    res::kRegisterPage,
                                res::kConvertDialog};

TEST(DialogUnits, PageAndControlsConvertWithBaseUnitsSevenByFourteen) {
    // A horizontal unit is 7 / 4 pixels and a vertical one 14 / 8, with fractions dropped: 139
    // gives 243.25, so 243, and 146 gives 255.5, so 255.
    EXPECT_EQ(DluSizeToPixels(139, 146), QSize(243, 255));
    // Edges convert, so neighbours stay neighbours: 3 + 133 ends where 136 begins.
    EXPECT_EQ(DluToPixels(3, 68, 133, 72), QRect(5, 119, 233, 126));
    // 136 converts to 238, and the grid's last column is 5 + 233 - 1 = 237. Converting the width
    // by itself would give 133 × 7 / 4 = 232.75, so 232, and leave a gap of one pixel.
    EXPECT_EQ(DluToPixels(136, 0, 1, 1).left(), DluToPixels(3, 68, 133, 72).right() + 1);
}

TEST(DialogUnits, ALargerDialogFontScalesTheBaseUnits) {
    // The conversion dialog's 16-point font: a 77 × 65 dialog fills the 240-pixel screen.
    const BaseUnits units = BaseUnitsFor(16);
    // The figures need fractional base units: 7 × 16 / 9 is about 12.44, and 77 × 12.44 / 4 gives
    // 239. Rounded to 12 first, the width would come out as 231.
    EXPECT_EQ(DluSizeToPixels(77, 65, units), QSize(239, 202));
    // Edges convert here too: 24 lands on 74 and 24 + 40 = 64 on 199, hence the height 125.
    EXPECT_EQ(DluToPixels(1, 24, 75, 40, units), QRect(3, 74, 233, 125));
    // The pages' font keeps 7 × 14.
    EXPECT_EQ(DluSizeToPixels(139, 146, BaseUnitsFor(9)), QSize(243, 255));
}

TEST(DialogTemplates, EveryTemplateExistsWithUniqueIdsAndControlsInsideIt) {
    for (int id : kTemplateIds) {
        SCOPED_TRACE(id);
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->id, id);
        // The set starts empty for each template, so an id has to be unique within its dialog but
        // may occur again in another.
        std::set<int> ids;
        for (const ControlSpec& c : t->controls) {
            // Controls that are never looked up may share kNoId, so they are left out of the
            // duplicate check.
            if (c.id != kNoId) {
                EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
            }
            // A combo box's height is with its list dropped; only its field must fit.
            const int h = c.kind == ControlKind::kComboBox ? 12 : c.h;
            EXPECT_LE(c.x + c.w, t->w) << c.id;
            EXPECT_LE(c.y + h, t->h) << c.id;
            // A control without a caption points to an empty string, so captions can be read
            // without a null check.
            EXPECT_NE(c.caption, nullptr);
        }
    }
    // An id that has no template gives null.
    EXPECT_EQ(FindDialogTemplate(108), nullptr);
}

TEST(DialogTemplates, PagesHaveTheirCaptionsAndSizes) {
    struct Case {
        int id;
        const char16_t* caption;
        int w, h;
    };
    const Case cases[] = {
        {res::kAboutPage, u"About...", 139, 146},   {res::kRadicalPage, u"부수", 139, 146},
        {res::kStrokesPage, u"총획", 139, 146},     {res::kReadingPage, u"독음", 139, 146},
        {res::kWordPage, u"단어", 139, 146},        {res::kRegisterPage, u"단어등록", 139, 143},
        {res::kConvertDialog, u"한자변환", 77, 65},
    };
    for (const Case& c : cases) {
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr);
        // The captions are bare pointers, and comparing those would compare addresses; as QStrings
        // their text is compared.
        EXPECT_EQ(QString::fromUtf16(t->caption), QString::fromUtf16(c.caption));
        EXPECT_EQ(t->w, c.w);
        EXPECT_EQ(t->h, c.h);
    }
}

TEST(DialogTemplates, ControlsSitAtTheirPlacesWithTheirKindsAndCaptions) {
    struct Case {
        int templateId, id;
        ControlKind kind;
        int x, y, w, h;
        const char16_t* caption;
        uint32_t style;
    };
    using K = ControlKind;
    const Case cases[] = {
        {res::kReadingPage, ctl::reading::kReadingList, K::kComboBox, 19, 5, 28, 99, u"",
         style::kDropDown | style::kSorted},
        {res::kReadingPage, ctl::reading::kKieuk, K::kPushButton, 87, 15, 12, 10, u"ㅋ", 0},
        {res::kReadingPage, ctl::reading::kHieut, K::kPushButton, 123, 15, 12, 10, u"ㅎ", 0},
        {res::kReadingPage, ctl::lookup::kPanel, K::kPushButton, 44, 26, 91, 28, u"",
         style::kOwnerDraw},
        {res::kReadingPage, ctl::lookup::kDetail, K::kEdit, 3, 55, 133, 12, u"",
         style::kReadOnly | style::kBorder},
        {res::kReadingPage, ctl::reading::kGrid, K::kGrid, 3, 68, 133, 72, u"", 0},
        {res::kStrokesPage, ctl::strokes::kDigitButtons[0], K::kPushButton, 105, 15, 13, 10, u"0",
         0},
        {res::kStrokesPage, ctl::strokes::kClearButton, K::kPushButton, 118, 5, 18, 20, u"CLR", 0},
        {res::kStrokesPage, ctl::strokes::kStrokesList, K::kComboBox, 19, 5, 28, 99, u"",
         style::kDropDown},
        {res::kRadicalPage, ctl::radical::kGroupList, K::kComboBox, 3, 12, 22, 80, u"",
         style::kDropList},
        {res::kRadicalPage, ctl::radical::kNextButton, K::kPushButton, 92, 15, 37, 10, u"▶", 0},
        {res::kRadicalPage, ctl::lookup::kSearchButton, K::kPushButton, 26, 40, 18, 13, u"찾기", 0},
        {res::kWordPage, ctl::word::kWordList, K::kListBox, 2, 16, 123, 42, u"", style::kNotify},
        {res::kWordPage, ctl::word::kScrollBar, K::kScrollBar, 126, 16, 10, 42, u"", 0},
        {res::kWordPage, ctl::word::kExplanation, K::kEdit, 2, 59, 134, 31, u"",
         style::kMultiLine | style::kReadOnly},
        {res::kRegisterPage, ctl::registration::kExplanationEdit, K::kEdit, 3, 59, 132, 62, u"",
         style::kMultiLine | style::kVScroll},
        {res::kRegisterPage, ctl::registration::kRegisterButton, K::kPushButton, 49, 125, 41, 14,
         u"등록", 0},
        {res::kConvertDialog, ctl::convert::kSyllable, K::kStatic, 32, 13, 14, 10, u"",
         style::kCentre | style::kBorder},
        {res::kConvertDialog, ctl::convert::kGrid, K::kGrid, 1, 24, 75, 40, u"", 0},
        {res::kAboutPage, ctl::about::kReadme, K::kEdit, 3, 48, 133, 93, u"",
         style::kMultiLine | style::kVScroll},
        {res::kAboutPage, ctl::about::kIcon, K::kIcon, 18, 6, 20, 20, u"", 0},
    };
    for (const Case& c : cases) {
        // The trace names template and control together, since a control id alone does not tell
        // which dialog failed.
        SCOPED_TRACE(testing::Message() << c.templateId << "/" << c.id);
        const ControlSpec* s = FindDialogTemplate(c.templateId)->Find(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, c.kind);
        // QRect serves here as a bundle of four numbers in dialog units, not as pixels.
        EXPECT_EQ(QRect(s->x, s->y, s->w, s->h), QRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(QString::fromUtf16(s->caption), QString::fromUtf16(c.caption));
        // Asks only that the listed bits are set. A row with style 0 passes whatever the control's
        // style is, and extra bits go unnoticed, so flags that must be absent are checked
        // separately below.
        EXPECT_EQ(s->style & c.style, c.style);
    }
    EXPECT_EQ(FindDialogTemplate(res::kAboutPage)->Find(ctl::about::kIcon)->iconId, res::kAppIcon);
    // The word and read-me edits take typing; the strokes list is unsorted (sorted, "10"
    // would come before "2").
    EXPECT_FALSE(FindDialogTemplate(res::kWordPage)->Find(ctl::word::kWordEdit)->style &
                 style::kReadOnly);
    EXPECT_FALSE(FindDialogTemplate(res::kAboutPage)->Find(ctl::about::kReadme)->style &
                 style::kReadOnly);
    EXPECT_FALSE(FindDialogTemplate(res::kStrokesPage)->Find(ctl::strokes::kStrokesList)->style &
                 style::kSorted);
}

// Returns the items in template order, so comparing two lists checks their order as well as their
// contents.
QStringList ItemsOf(int templateId, int controlId) {
    QStringList items;
    for (const char16_t* item : FindDialogTemplate(templateId)->Find(controlId)->items) {
        items.append(QString::fromUtf16(item));
    }
    return items;
}

TEST(DialogTemplates, ReadingListHas473SyllablesInCodePointOrder) {
    const QStringList readings = ItemsOf(res::kReadingPage, ctl::reading::kReadingList);
    ASSERT_EQ(readings.size(), 473);
    for (qsizetype i = 0; i < readings.size(); ++i) {
        // Each item must be a single UTF-16 unit, because the checks below look at the first unit
        // alone.
        ASSERT_EQ(readings[i].size(), 1);
        const char16_t c = readings[i][0].unicode();
        // The range of the precomposed Hangul syllables.
        EXPECT_TRUE(c >= 0xAC00 && c <= 0xD7A3) << i;
        if (i > 0) {
            // Strictly less, so a repeated syllable fails as well as a misplaced one.
            EXPECT_LT(readings[i - 1][0].unicode(), c) << i;
        }
    }
    // The first reading of each initial consonant, where the consonant buttons jump.
    const std::pair<int, const char16_t*> firsts[] = {
        {0, u"가"},   {61, u"나"},  {89, u"다"},  {107, u"라"}, {146, u"마"},
        {171, u"박"}, {197, u"사"}, {238, u"아"}, {306, u"자"}, {345, u"차"},
        {384, u"쾌"}, {385, u"타"}, {401, u"파"}, {420, u"하"}, {472, u"힐"},
    };
    // The indexes also fix how many readings each consonant has: 쾌 at 384 and 타 at 385 leave ㅋ a
    // single one, and 힐 at 472 is the last of the 473.
    for (const auto& [item, text] : firsts) {
        EXPECT_EQ(readings[item], QString::fromUtf16(text)) << item;
    }
    // The list holds 츰 and 폴, not 볼 and 틈.
    EXPECT_TRUE(readings.contains(QStringLiteral("츰")));
    EXPECT_TRUE(readings.contains(QStringLiteral("폴")));
    EXPECT_FALSE(readings.contains(QStringLiteral("볼")));
    EXPECT_FALSE(readings.contains(QStringLiteral("틈")));
}

// Both ends are included: Numbers(0, 16) has 17 entries.
QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n) numbers.append(QString::number(n));
    return numbers;
}

TEST(DialogTemplates, NumberListsCountInNumericOrder) {
    EXPECT_EQ(ItemsOf(res::kStrokesPage, ctl::strokes::kStrokesList), Numbers(1, 30));
    EXPECT_EQ(ItemsOf(res::kRadicalPage, ctl::radical::kGroupList), Numbers(1, 17));
    // This list starts at 0, so a row's index equals its number, whereas row 0 of the group list
    // holds 1.
    EXPECT_EQ(ItemsOf(res::kRadicalPage, ctl::radical::kRemainingList), Numbers(0, 16));
}

}  // namespace
}  // namespace soldaon::ui
