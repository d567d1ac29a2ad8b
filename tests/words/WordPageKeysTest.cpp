// SPDX-License-Identifier: MIT
// The word page from the keyboard and the clipboard: Return searches, the list's keys go on
// across its pages, and the chosen form is copied with its word in unified ideographs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>

#include "resources/ControlIds.h"
#include "tests/words/WordPagesFixture.h"
#include "widgets/CGridCtrl.h"
#include "words/CPageWord.h"

namespace soldaon {
namespace {

using test::Type;
using test::WordRecord;

// 12 words 가가, 개가, …: three list pages of 5, 5 and 2; 낙원 written with the 낙 code of 樂.
std::vector<WordRecord> Records() {
    std::vector<WordRecord> records;
    for (int k = 0; k < 11; ++k) {
        records.push_back({{static_cast<char16_t>(0xAC00 + 28 * k), u'가'}, u"漢字@"});
    }
    records.push_back({u"낙원", u"\uF914園@즐거운 동산"});
    return records;
}

class WordPageKeys : public test::WordPagesFixture {
  protected:
    void SetUp() override {
        WordPagesFixture::SetUp();
        WriteWords(Records());
        QApplication::clipboard()->clear();
        page_ = std::make_unique<CPageWord>();
        page_->show();
        page_->Create();
        QApplication::setActiveWindow(page_.get());
        edit_ = page_->ItemAs<QLineEdit>(ctl::word::kWordEdit);
        list_ = page_->ItemAs<QListWidget>(ctl::word::kWordList);
        grid_ = page_->ItemAs<CGridCtrl>(ctl::word::kGrid);
        ASSERT_TRUE(edit_ && list_ && grid_);
    }
    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    QString Chosen() const {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->text();
    }

    std::unique_ptr<CPageWord> page_;
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    CGridCtrl* grid_ = nullptr;
};

TEST_F(WordPageKeys, ReturnInTheWordFieldSearchesAndCtrlCCopiesTheWordAndItsUnifiedForm) {
    Type(edit_, u"낙원");
    Key(edit_, Qt::Key_Return);
    EXPECT_TRUE(Notices().empty());
    ASSERT_EQ(page_->Found().size(), 1u);
    EXPECT_EQ(grid_->ItemText(0, 0), QStringLiteral("\uF914園"));  // shown as stored
    Key(grid_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("낙원 \u6A02園"));
    Key(grid_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("낙원 \u6A02園\n즐거운 동산"));
}

TEST_F(WordPageKeys, TheListsKeysGoOnAcrossItsPagesAndChooseAsTheyMove) {
    const auto word = [](int k) { return QString(QChar(0xAC00 + 28 * k)) + QChar(u'가'); };
    // Pages of the list: words 0-4, 5-9, and word 10 with 낙원.
    Key(list_, Qt::Key_Home);
    EXPECT_EQ(Chosen(), word(0));
    for (int i = 0; i < 4; ++i) Key(list_, Qt::Key_Down);
    EXPECT_EQ(Chosen(), word(4));
    Key(list_, Qt::Key_Down);  // past the page's last word: the next page
    EXPECT_EQ(Chosen(), word(5));
    EXPECT_EQ(list_->count(), 5);
    EXPECT_EQ(edit_->text(), word(5));  // chosen, so searched
    EXPECT_EQ(page_->Found().size(), 1u);
    Key(list_, Qt::Key_Up);  // before the page's first word: the page before
    EXPECT_EQ(Chosen(), word(4));
    Key(list_, Qt::Key_End);
    EXPECT_EQ(Chosen(), QStringLiteral("낙원"));
    EXPECT_EQ(list_->count(), 2);
    Key(list_, Qt::Key_PageUp);  // the same place on the page before
    EXPECT_EQ(Chosen(), word(6));
    Key(list_, Qt::Key_PageDown);
    EXPECT_EQ(Chosen(), QStringLiteral("낙원"));
    EXPECT_TRUE(Notices().empty());
}

}  // namespace
}  // namespace soldaon
