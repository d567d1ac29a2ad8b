// SPDX-License-Identifier: MIT
// A page built from its template: controls made at their pixel places, found by id, filled.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "platform/ui/DeviceComboStyle.h"
#include "platform/ui/DialogPage.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ControlIds.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace soldaon::ui {
namespace {

// Builds real pages from the dialog templates and checks the widgets that come out. A page starts
// empty, Build turns the template's controls into child widgets, and Item or ItemAs then looks
// them up by id, giving null for an unknown one. Further tests measure combo boxes through the
// style and through an opened popup, because their template height covers the dropped list as well
// as the field. The last test passes a factory, which may supply a widget itself or return null to
// leave the control to the page.
const DialogTemplate& Template(int id) {
    return *FindDialogTemplate(id);
}

TEST(DialogPage, BuildsEveryControlAtItsPixelPlaceAndFindsItById) {
    DialogPage page(Template(res::kReadingPage));
    EXPECT_EQ(page.Item(ctl::lookup::kDetail), nullptr);  // nothing before Build
    page.Build({});
    EXPECT_EQ(page.sizeHint(), QSize(243, 255));
    // children() counts direct children only, so a combo box's inner line edit does not count. A
    // helper object parented to the page would break the equality.
    EXPECT_EQ(page.children().size(), Template(res::kReadingPage).controls.size());

    ASSERT_NE(page.Item(ctl::lookup::kDetail), nullptr);
    EXPECT_EQ(page.Item(ctl::lookup::kDetail)->geometry(), DluToPixels(3, 55, 133, 12));
    // Built without a factory, the grid still gets a widget at its place.
    EXPECT_EQ(page.Item(ctl::reading::kGrid)->geometry(), QRect(5, 119, 233, 126));
    // The combo box's field is one line high, not the height of its dropped list.
    auto* readings = page.ItemAs<QComboBox>(ctl::reading::kReadingList);
    ASSERT_NE(readings, nullptr);
    // The template puts this list at 19, 5: 19 × 7 / 4 = 33.25 and 5 × 14 / 8 = 8.75, both rounded
    // down.
    EXPECT_EQ(readings->geometry().topLeft(), QPoint(33, 8));
    EXPECT_EQ(readings->height(), 21);
    EXPECT_TRUE(readings->isEditable());
    EXPECT_EQ(readings->count(), 473);
    EXPECT_EQ(readings->itemText(384), QStringLiteral("쾌"));

    auto* detail = page.ItemAs<QLineEdit>(ctl::lookup::kDetail);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isReadOnly());
    EXPECT_EQ(page.ItemAs<QPushButton>(ctl::reading::kKieuk)->text(), QStringLiteral("ㅋ"));
    EXPECT_EQ(page.Item(4711), nullptr);
}

TEST(DialogPage, StandardKindsBecomeTheirQtWidgets) {
    DialogPage word(Template(res::kWordPage));
    word.Build({});
    EXPECT_NE(word.ItemAs<QListWidget>(ctl::word::kWordList), nullptr);
    ASSERT_NE(word.ItemAs<QScrollBar>(ctl::word::kScrollBar), nullptr);
    EXPECT_EQ(word.ItemAs<QScrollBar>(ctl::word::kScrollBar)->orientation(), Qt::Vertical);
    auto* explanation = word.ItemAs<QPlainTextEdit>(ctl::word::kExplanation);
    ASSERT_NE(explanation, nullptr);
    EXPECT_TRUE(explanation->isReadOnly());
    EXPECT_FALSE(word.ItemAs<QLineEdit>(ctl::word::kWordEdit)->isReadOnly());

    DialogPage radical(Template(res::kRadicalPage));
    radical.Build({});
    auto* groups = radical.ItemAs<QComboBox>(ctl::radical::kGroupList);
    ASSERT_NE(groups, nullptr);
    EXPECT_FALSE(groups->isEditable());  // a drop-down list has no edit field
    EXPECT_EQ(groups->count(), 17);

    DialogPage about(Template(res::kAboutPage));
    about.Build({});
    auto* icon = about.ItemAs<QLabel>(ctl::about::kIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());  // icon 102 is compiled in
    EXPECT_FALSE(about.ItemAs<QPlainTextEdit>(ctl::about::kReadme)->isReadOnly());
}

TEST(DialogPage, NarrowListsShowTwoDigitsBesideTheirButton) {
    DialogPage radical(Template(res::kRadicalPage));
    radical.Build({});
    for (int id : {ctl::radical::kGroupList, ctl::radical::kRemainingList}) {
        SCOPED_TRACE(id);
        auto* list = radical.ItemAs<QComboBox>(id);
        ASSERT_NE(list, nullptr);
        // The group list spans units 3 to 25: its edges fall on pixels 5 and 43, which leaves 38
        // between them.
        ASSERT_EQ(list->width(), 38);  // 22 dialog units
        // The style computes the parts from this option, not from the widget, so rectangle and
        // state are copied from the list first.
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.frame = true;
        option.subControls = QStyle::SC_All;
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxArrow, list);
        EXPECT_EQ(arrow.width(), DeviceComboStyle::kNarrowArrowWidth);
        // right() is the field's last pixel column, so the two parts may share one column at most.
        EXPECT_LE(field.right(), arrow.left());
        // The widest stroke counts of these lists, with a pixel of margin each side.
        for (const QString& text : {QStringLiteral("17"), QStringLiteral("24")}) {
            EXPECT_GE(field.width(), list->fontMetrics().horizontalAdvance(text) + 2);
        }
    }
}

TEST(DialogPage, AListDropsBelowItsFieldNoLowerThanItsTemplateReaches) {
    struct Case {
        int templateId, id, dluHeight;
    };
    for (const Case c : {Case{res::kRadicalPage, ctl::radical::kGroupList, 80},
                         Case{res::kRadicalPage, ctl::radical::kRemainingList, 80},
                         Case{res::kReadingPage, ctl::reading::kReadingList, 99}}) {
        SCOPED_TRACE(c.id);
        DialogPage page(Template(c.templateId));
        page.Build({});
        // The popup is placed in screen coordinates, so the page has to be on screen before the
        // list is clicked.
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        auto* list = page.ItemAs<QComboBox>(c.id);
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), list->maxVisibleItems());  // the list must scroll
        // A tap on the drop-down button.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 5, list->height() / 2));
        // The view sits inside a popup window of its own; that window's frame is what must fit,
        // not the view alone.
        QWidget* popup = list->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const QPoint fieldBottom = list->mapToGlobal(QPoint(0, list->height()));
        // fieldBottom is the first row below the field, so the popup may overlap the field by one
        // row.
        EXPECT_GE(popup->geometry().top(), fieldBottom.y() - 1);
        // The limit counts from the top of the field: 80 units are 140 pixels, 99 units are 173.
        EXPECT_LE(popup->geometry().bottom(),
                  list->mapToGlobal(QPoint(0, DluToPixelsY(c.dluHeight))).y());
        // Staying inside the limit must not shrink the popup to a few rows.
        EXPECT_GE(list->maxVisibleItems(), 5);
        list->hidePopup();
    }
}

TEST(DialogPage, FactoryMakesTheControlsItWantsAndBuildRunsOnce) {
    int calls = 0;
    const ControlFactory factory = [&](const ControlSpec& desc, QWidget* parent) -> QWidget* {
        ++calls;
        if (desc.kind != ControlKind::kGrid) return nullptr;
        // The label gets a parent but no geometry, so the rectangle checked below can come only
        // from Build.
        auto* grid = new QLabel(QStringLiteral("grid"), parent);
        return grid;
    };
    DialogPage page(Template(res::kStrokesPage));
    page.Build(factory);
    page.Build(factory);
    // One call for each control after two Builds: the factory is asked about all of them, and the
    // second Build asks nothing.
    EXPECT_EQ(calls, static_cast<int>(Template(res::kStrokesPage).controls.size()));
    auto* grid = page.ItemAs<QLabel>(ctl::strokes::kGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(), QStringLiteral("grid"));
    EXPECT_EQ(grid->geometry(), QRect(5, 119, 233, 126));
    // The factory returned null for this button, so the page made it.
    EXPECT_NE(page.ItemAs<QPushButton>(ctl::strokes::kClearButton), nullptr);
}

}  // namespace
}  // namespace soldaon::ui
