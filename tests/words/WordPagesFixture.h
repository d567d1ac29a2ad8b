// SPDX-License-Identifier: MIT
#pragma once

// What the tests of the word pages and the conversion dialog share: a dictionary folder of
// their own named by InstallDir, fixture dictionaries written through the engine, the
// checker over the word files, a reader of the stored entries, and the ways a user acts on
// the widgets (typing, tapping grid rows and list items, answering modal windows).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Notices.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "platform/SettingsStore.h"
#include "platform/Utf8.h"
#include "platform/ui/InputPanel.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/WordFaults.h"
#include "tools/soldaon-dict/DictionaryChecker.h"
#include "widgets/CGridCtrl.h"

namespace soldaon::test {

// What a page shows for a file it could not open: its own message, and below it the file (a
// host path; none when the page had no folder to look in) and the system's reason.
inline std::u16string NotOpened(std::u16string_view message, const std::string& file,
                                int error = ENOENT) {
    const std::string reason = std::strerror(error);
    return std::u16string(message) + u"\n" +
           Utf8ToUtf16(file.empty() ? reason : file + ": " + reason);
}

// One stored entry: the word and its text split at "@".
struct StoredEntry {
    std::u16string word;
    std::u16string form;
    std::u16string explanation;
    bool operator==(const StoredEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StoredEntry& e) {
    return out << QString::fromStdU16String(e.word + u" " + e.form + u"@" + e.explanation)
                      .toStdString();
}

class WordPagesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_TRUE(WriteSetting(u"InstallDir", folder_.dir()));
        ui::InputPanel::Reset();
    }
    void TearDown() override {
        RemoveSetting(u"InstallDir");
        // Every change a test made leaves a sound word dictionary behind.
        if (wrote_) {
            EXPECT_EQ(WordFaults(), std::vector<std::string>{});
        }
    }

    void WriteWords(const std::vector<WordRecord>& records) {
        ASSERT_NO_FATAL_FAILURE(WriteWordDictionary(folder_.path(), records));
        wrote_ = true;
    }
    void WriteHanja(const std::vector<HanjaRecord>& records) {
        ASSERT_NO_FATAL_FAILURE(WriteHanjaDictionary(folder_.path(), records));
    }
    std::string File(const char* name) const { return folder_.File(name); }

    // The three word files, concatenated: equal before and after means nothing was written.
    Bytes WordFiles() const {
        Bytes all;
        for (const char* name : {"WordDic.dat", "WordDic.idx", "WordDic.mem"}) {
            const Bytes b = ReadBytes(File(name));
            all.insert(all.end(), b.begin(), b.end());
            all.push_back('|');
        }
        return all;
    }

    // The checker's fault lines for the word dictionary's files.
    std::vector<std::string> WordFaults() const { return test::WordFaults(folder_); }

    // Every entry of the word dictionary in index order.
    std::vector<StoredEntry> Stored() const {
        std::vector<StoredEntry> entries;
        WordDictionary words(WordDictionaryPaths::In(folder_.dir()));
        EXPECT_EQ(words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        for (int32_t p = 0; p < words.WordCount(); ++p) {
            StoredEntry e;
            WordEntry text;
            EXPECT_EQ(words.WordAt(p, e.word), WordStatus::kOk);
            EXPECT_EQ(words.EntryAt(p, text), WordStatus::kOk);
            e.form = text.form;
            e.explanation = text.explanation;
            entries.push_back(e);
        }
        return entries;
    }

    const std::vector<std::u16string>& Notices() const { return notices_.notices(); }

    TempDir folder_;
    NoticeRecorder notices_;
    bool wrote_ = false;
};

// Types text into a field as the keyboard does: one key press with its text per character.
inline void Type(QWidget* field, const std::u16string& text) {
    for (char16_t c : text) {
        const QString unit(QChar{c});
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, unit);
        QCoreApplication::sendEvent(field, &release);
    }
}

// A stylus tap on a grid row (column 0), scrolling the grid to show it first.
inline void TapRow(CGridCtrl* grid, int row) {
    QRect cell = grid->CellRect(row, 0);
    if (!grid->viewport()->rect().contains(cell)) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + cell.top());
        cell = grid->CellRect(row, 0);
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// A stylus tap on item i of a list.
inline void TapItem(QListWidget* list, int i) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(i)).center());
}

inline QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// While it lives, runs action once on the next modal window that opens, from the event loop
// that window runs; the action answers it (taps, keys, closing). A window that never opens is
// simply not answered.
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(QWidget*)> action) : action_(std::move(action)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            poll_.stop();
            answered_ = true;
            action_(modal);
        });
        poll_.start();
    }
    bool answered() const { return answered_; }

  private:
    std::function<void(QWidget*)> action_;
    QTimer poll_;
    bool answered_ = false;
};

// An answer for ModalAnswer: the message box's text goes into *text, and its button of the
// given caption is tapped.
inline std::function<void(QWidget*)> TapButtonOfBox(const char16_t* caption, QString* text) {
    return [caption, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        *text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QString::fromUtf16(caption)) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    };
}

// The text of the entry at index position p as the memo file holds it, up to its zero.
inline std::string RawText(const TempDir& folder, int32_t p) {
    DbTable table(folder.File("WordDic.dat"), WordSchema::kFieldCount);
    WordSchema::kRecord.DeclareIn(table);
    DbField* word = table.Field(WordSchema::kWord);
    DbField* text = table.Field(WordSchema::kText);
    EXPECT_EQ(table.Open(), 0);
    EXPECT_EQ(table.AttachIndex(folder.File("WordDic.idx"), 0, WordSchema::kKeyLength,
                                word->Value(), CompareWideText),
              0);
    EXPECT_EQ(table.GotoRec(table.Index(0)->ReadEntry(p)), 0);
    MemoFile memo(folder.File("WordDic.mem"));
    memo.SetBlockSize(WordSchema::kMemoBlockSize);
    EXPECT_EQ(memo.Open(MemoFile::kTextMode), 0);
    std::string bytes(512, '\0');
    EXPECT_GE(memo.ReadText(text->GetInt32(), reinterpret_cast<uint8_t*>(bytes.data()), 512), 0);
    bytes.resize(bytes.find('\0'));
    return bytes;
}

}  // namespace soldaon::test
