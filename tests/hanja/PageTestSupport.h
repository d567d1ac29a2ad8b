// SPDX-License-Identifier: MIT
#pragma once

// What the tests of the hanja lookup pages share: a dictionary installed where InstallDir
// points, a notice log, and the user's own ways of driving a page (taps, key presses with
// their text, choosing a list item in its drop-down) and of looking at it (grid cells, the
// panel's pixels).

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "core/app/Notices.h"
#include "core/hanja/HanjaResults.h"
#include "hanja/RadicalArtwork.h"
#include "platform/SettingsStore.h"
#include "platform/ui/DialogPage.h"
#include "resources/ControlIds.h"
#include "tests/support/DictionaryFixture.h"
#include "widgets/CGridCtrl.h"

namespace soldaon::test {

// A hanja dictionary of the given records in a folder of its own, named by InstallDir for the
// object's lifetime.
class InstalledDictionary {
  public:
    explicit InstalledDictionary(const std::vector<test::HanjaRecord>& records) {
        if (!folder_.ok()) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        test::WriteHanjaDictionary(folder_.path(), records);
        EXPECT_TRUE(WriteSetting(u"InstallDir", folder_.dir()));
    }
    ~InstalledDictionary() { RemoveSetting(u"InstallDir"); }
    InstalledDictionary(const InstalledDictionary&) = delete;
    InstalledDictionary& operator=(const InstalledDictionary&) = delete;

    std::string File(const std::string& name) const { return folder_.File(name); }

  private:
    test::TempDir folder_;
};

// Records every notice while it lives, with whether the wait cursor was up as it showed.
class NoticeLog {
  public:
    NoticeLog()
        : previous_(SetNoticeSink([this](const std::u16string& text) {
              texts_.push_back(text);
              const QCursor* cursor = QGuiApplication::overrideCursor();
              underWaitCursor_.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
          })) {}
    ~NoticeLog() { SetNoticeSink(std::move(previous_)); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    const std::vector<std::u16string>& texts() const { return texts_; }
    const std::vector<bool>& underWaitCursor() const { return underWaitCursor_; }
    void clear() {
        texts_.clear();
        underWaitCursor_.clear();
    }

  private:
    std::vector<std::u16string> texts_;
    std::vector<bool> underWaitCursor_;
    NoticeSink previous_;
};

// The texts of string-table entries.
inline std::vector<std::u16string> Strings(std::initializer_list<int> ids) {
    std::vector<std::u16string> out;
    for (int id : ids) out.push_back(LoadString(id));
    return out;
}

// Lets the pending repaints happen.
inline void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

inline void Tap(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
    Settle();
}

inline void TapAt(QWidget* widget, const QPoint& point) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    Settle();
}

// Taps grid row (counted with the heading as row 0) in its first column.
inline void TapRow(CGridCtrl* grid, int row) {
    ASSERT_NE(grid, nullptr);
    TapAt(grid->viewport(), grid->CellRect(row, 0).center());
}

// Empties an edit field with the keyboard and types text one character at a time, each key
// press carrying its character as text (as an input method delivers Hangul).
inline void TypeInto(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
    Settle();
}

// Opens the list's drop-down with a tap, moves to its item with the arrow keys and takes it
// with Return, so that the list reports one choice of the user.
inline void ChooseItem(QComboBox* list, int item) {
    ASSERT_NE(list, nullptr);
    ASSERT_GE(item, 0);
    ASSERT_LT(item, list->count());
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible());
    const int from = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    for (int row = from; row < item; ++row) QTest::keyClick(view, Qt::Key_Down);
    for (int row = from; row > item; --row) QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    Settle();
    ASSERT_FALSE(view->isVisible());
    ASSERT_EQ(list->currentIndex(), item);
}

// The texts of one column of the grid's data rows that hold a result.
inline QStringList GridColumn(const CGridCtrl& grid, int column) {
    QStringList texts;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString text = grid.ItemText(row, column);
        if (!text.isEmpty()) texts.append(text);
    }
    return texts;
}

// True when the grid's data rows show exactly HanjaResults, row r result r − 1.
inline bool GridShowsResults(const CGridCtrl& grid) {
    const std::vector<std::u16string>& results = HanjaResults();
    if (grid.RowCount() < static_cast<int>(results.size()) + 1) return false;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const size_t i = static_cast<size_t>(row - 1);
        const std::vector<std::u16string> parts =
            i < results.size() ? SplitResultLine(results[i]) : std::vector<std::u16string>(4);
        for (int column = 0; column < 4; ++column) {
            if (grid.ItemText(row, column) !=
                QString::fromStdU16String(parts[static_cast<size_t>(column)])) {
                return false;
            }
        }
    }
    return true;
}

inline QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Two pictures the same size with the same pixels; else where they first differ.
inline ::testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected) {
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    if (a.size() != e.size()) {
        return ::testing::AssertionFailure() << "size " << a.width() << "x" << a.height()
                                             << ", expected " << e.width() << "x" << e.height();
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != e.pixel(x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << a.pixel(x, y)
                       << ", expected " << e.pixel(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

inline bool AllWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != Qt::white) return false;
        }
    }
    return true;
}

// The GlyphPanel of a hanja page as it paints now; the part that shows the hanja, and the
// square where the radical's picture goes.
inline QImage PanelImage(const ui::DialogPage& page) {
    return Grab(page.Item(ctl::lookup::kPanel));
}
inline const QRect kPanelHanja(5, 2, 45, 46);
inline QImage PanelRadical(const QImage& panel) {
    return panel.copy(50, 2, 16, 16);
}
inline QImage RadicalPicture(int radical) {
    return TheRadicalArtwork().Glyph(radical).convertToFormat(QImage::Format_RGB32);
}
// The panel shows nothing but its white inside.
inline bool PanelIsEmpty(const QImage& panel) {
    return AllWhite(panel, panel.rect().adjusted(1, 1, -2, -2));
}

// The radical index of result line i.
inline int ResultRadical(size_t i) {
    return QString::fromStdU16String(SplitResultLine(HanjaResults().at(i))[5]).toInt();
}

// The small dictionary of the page tests: three characters read 가 under three radicals,
// two of radical 0 with 1 remaining stroke, two of 8 strokes, one of 7.
inline std::vector<test::HanjaRecord> SmallDictionary() {
    return {
        {u"가", u"家", u"40", u"7", u"10", u"집@집 가 / house"},
        {u"가", u"佳", u"9", u"6", u"8", u"아름다울@아름다울 가"},
        {u"가", u"加", u"20", u"3", u"5", u"더할@더할 가"},
        {u"나", u"那", u"181", u"4", u"7", u"어찌@어찌 나"},
        {u"일", u"一", u"0", u"0", u"1", u"한@한 일"},
        {u"정", u"丁", u"0", u"1", u"2", u"고무래@고무래 정"},
        {u"칠", u"七", u"0", u"1", u"2", u"일곱@일곱 칠"},
        {u"목", u"木", u"84", u"0", u"4", u"나무@나무 목"},
        {u"림", u"林", u"84", u"4", u"8", u"수풀@수풀 림"},
    };
}

}  // namespace soldaon::test
