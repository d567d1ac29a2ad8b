// The templates as data: sizes, places, ids and list contents.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <QStringList>
#include <set>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "resources/DialogTemplates.h"

namespace soldaon::ui {
namespace {

constexpr int kTemplateIds[] = {104, 105, 106, 107, 143, 144, 145};

TEST(DialogUnits, PageAndControlsConvertWithBaseUnitsSevenByFourteen) {
    EXPECT_EQ(DluSizeToPixels(139, 146), QSize(243, 255));
    // Edges convert, so neighbours stay neighbours: 3 + 133 ends where 136 begins.
    EXPECT_EQ(DluToPixels(3, 68, 133, 72), QRect(5, 119, 233, 126));
    EXPECT_EQ(DluToPixels(136, 0, 1, 1).left(), DluToPixels(3, 68, 133, 72).right() + 1);
}

TEST(DialogUnits, ALargerDialogFontScalesTheBaseUnits) {
    // The conversion dialog's 16-point font: a 77 × 65 dialog fills the 240-pixel screen.
    const BaseUnits units = BaseUnitsFor(16);
    EXPECT_EQ(DluSizeToPixels(77, 65, units), QSize(239, 202));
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
        std::set<int> ids;
        for (const ControlSpec& c : t->controls) {
            if (c.id != kNoId) {
                EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
            }
            // A combo box's height is with its list dropped; only its field must fit.
            const int h = c.kind == ControlKind::kComboBox ? 12 : c.h;
            EXPECT_LE(c.x + c.w, t->w) << c.id;
            EXPECT_LE(c.y + h, t->h) << c.id;
            EXPECT_NE(c.caption, nullptr);
        }
    }
    EXPECT_EQ(FindDialogTemplate(108), nullptr);
}

TEST(DialogTemplates, PagesHaveTheirCaptionsAndSizes) {
    struct Case {
        int id;
        const char16_t* caption;
        int w, h;
    };
    const Case cases[] = {
        {104, u"About...", 139, 146}, {105, u"부수", 139, 146}, {106, u"총획", 139, 146},
        {107, u"독음", 139, 146},     {143, u"단어", 139, 146}, {144, u"단어등록", 139, 143},
        {145, u"한자변환", 77, 65},
    };
    for (const Case& c : cases) {
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr);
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
        {107, 1008, K::kComboBox, 19, 5, 28, 99, u"", style::kDropDown | style::kSorted},
        {107, 1030, K::kPushButton, 87, 15, 12, 10, u"ㅋ", 0},
        {107, 1033, K::kPushButton, 123, 15, 12, 10, u"ㅎ", 0},
        {107, 1023, K::kPushButton, 44, 26, 91, 28, u"", style::kOwnerDraw},
        {107, 1002, K::kEdit, 3, 55, 133, 12, u"", style::kReadOnly | style::kBorder},
        {107, 1034, K::kGrid, 3, 68, 133, 72, u"", 0},
        {106, 1018, K::kPushButton, 105, 15, 13, 10, u"0", 0},
        {106, 2029, K::kPushButton, 118, 5, 18, 20, u"CLR", 0},
        {106, 2019, K::kComboBox, 19, 5, 28, 99, u"", style::kDropDown},
        {105, 2028, K::kComboBox, 3, 12, 22, 80, u"", style::kDropList},
        {105, 2031, K::kPushButton, 92, 15, 37, 10, u"▶", 0},
        {105, 1006, K::kPushButton, 26, 40, 18, 13, u"찾기", 0},
        {143, 1000, K::kListBox, 2, 16, 123, 42, u"", style::kNotify},
        {143, 1041, K::kScrollBar, 126, 16, 10, 42, u"", 0},
        {143, 1002, K::kEdit, 2, 59, 134, 31, u"", style::kMultiLine | style::kReadOnly},
        {144, 1047, K::kEdit, 3, 59, 132, 62, u"", style::kMultiLine | style::kVScroll},
        {144, 1005, K::kPushButton, 49, 125, 41, 14, u"등록", 0},
        {145, 1058, K::kStatic, 32, 13, 14, 10, u"", style::kCentre | style::kBorder},
        {145, 1049, K::kGrid, 1, 24, 75, 40, u"", 0},
        {104, 1037, K::kEdit, 3, 48, 133, 93, u"", style::kMultiLine | style::kVScroll},
        {104, 1038, K::kIcon, 18, 6, 20, 20, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << "/" << c.id);
        const ControlSpec* s = FindDialogTemplate(c.templateId)->Find(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_EQ(QRect(s->x, s->y, s->w, s->h), QRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(QString::fromUtf16(s->caption), QString::fromUtf16(c.caption));
        EXPECT_EQ(s->style & c.style, c.style);
    }
    EXPECT_EQ(FindDialogTemplate(104)->Find(1038)->iconId, 102);
    // The word and read-me edits take typing; the strokes list is unsorted (sorted, "10"
    // would come before "2").
    EXPECT_FALSE(FindDialogTemplate(143)->Find(1003)->style & style::kReadOnly);
    EXPECT_FALSE(FindDialogTemplate(104)->Find(1037)->style & style::kReadOnly);
    EXPECT_FALSE(FindDialogTemplate(106)->Find(2019)->style & style::kSorted);
}

QStringList ItemsOf(int templateId, int controlId) {
    QStringList items;
    for (const char16_t* item : FindDialogTemplate(templateId)->Find(controlId)->items) {
        items.append(QString::fromUtf16(item));
    }
    return items;
}

TEST(DialogTemplates, ReadingListHas473SyllablesInCodePointOrder) {
    const QStringList readings = ItemsOf(107, 1008);
    ASSERT_EQ(readings.size(), 473);
    for (qsizetype i = 0; i < readings.size(); ++i) {
        ASSERT_EQ(readings[i].size(), 1);
        const char16_t c = readings[i][0].unicode();
        EXPECT_TRUE(c >= 0xAC00 && c <= 0xD7A3) << i;
        if (i > 0) {
            EXPECT_LT(readings[i - 1][0].unicode(), c) << i;
        }
    }
    // The first reading of each initial consonant, where the consonant buttons jump.
    const std::pair<int, const char16_t*> firsts[] = {
        {0, u"가"},   {61, u"나"},  {89, u"다"},  {107, u"라"}, {146, u"마"},
        {171, u"박"}, {197, u"사"}, {238, u"아"}, {306, u"자"}, {345, u"차"},
        {384, u"쾌"}, {385, u"타"}, {401, u"파"}, {420, u"하"}, {472, u"힐"},
    };
    for (const auto& [item, text] : firsts) {
        EXPECT_EQ(readings[item], QString::fromUtf16(text)) << item;
    }
    // The list holds 츰 and 폴, not 볼 and 틈.
    EXPECT_TRUE(readings.contains(QStringLiteral("츰")));
    EXPECT_TRUE(readings.contains(QStringLiteral("폴")));
    EXPECT_FALSE(readings.contains(QStringLiteral("볼")));
    EXPECT_FALSE(readings.contains(QStringLiteral("틈")));
}

QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n) numbers.append(QString::number(n));
    return numbers;
}

TEST(DialogTemplates, NumberListsCountInNumericOrder) {
    EXPECT_EQ(ItemsOf(106, 2019), Numbers(1, 30));
    EXPECT_EQ(ItemsOf(105, 2028), Numbers(1, 17));
    EXPECT_EQ(ItemsOf(105, 1010), Numbers(0, 16));
}

}  // namespace
}  // namespace soldaon::ui
