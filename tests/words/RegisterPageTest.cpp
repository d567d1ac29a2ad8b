// SPDX-License-Identifier: MIT
// The registration page "단어등록" with the conversion dialog, driven as a user would: typing,
// converting with taps, registering, answering the confirmation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <algorithm>
#include <filesystem>

#include "core/app/Messages.h"
#include "core/app/StringIds.h"
#include "platform/FileLock.h"
#include "resources/ControlIds.h"
#include "tests/words/WordPagesFixture.h"
#include "words/CPageRegister.h"
#include "words/HanjaConvertDialog.h"
#include "words/RepairOffer.h"

namespace soldaon {
namespace {

using test::HanjaRecord;
using test::ModalAnswer;
using test::StoredEntry;
using test::TapButtonOfBox;
using test::TapRow;
using test::Type;

// Only the reading and the hanja differ between the records; the other four fields are the same in
// each one, so a test sees a candidate only by its character.
HanjaRecord Hanja(const char16_t* reading, const char16_t* hanja) {
    return {reading, hanja, u"1", u"1", u"2", u"뜻@풀이"};
}

// One hanja for each syllable these tests convert, two for 가.
const std::vector<HanjaRecord> kHanja = {
    Hanja(u"국", u"國"), Hanja(u"어", u"語"), Hanja(u"대", u"大"),
    Hanja(u"한", u"韓"), Hanja(u"민", u"民"), Hanja(u"만", u"萬"),
    Hanja(u"세", u"歲"), Hanja(u"가", u"家"), Hanja(u"가", u"歌"),
};

// The fixture writes a hanja dictionary and a word dictionary with the single entry 가가. A test
// calls Show() before Convert() or Register(), because both work through the page and the edit
// pointers that Show() sets.
class RegisterPageTest : public test::WordPagesFixture {
  protected:
    // The page is not created here, so a test can still replace the files or remove a setting
    // before it calls Show().
    void SetUp() override {
        WordPagesFixture::SetUp();
        // A fatal assertion returns only from the function it stands in. The wrapper makes a
        // failure inside the helper end SetUp() as well.
        ASSERT_NO_FATAL_FAILURE(WriteHanja(kHanja));
        ASSERT_NO_FATAL_FAILURE(WriteWords({{u"가가", u"家家@"}}));
    }

    void Show() {
        page_ = std::make_unique<CPageRegister>();
        page_->show();
        page_->Create();
        word_ = page_->ItemAs<QLineEdit>(ctl::registration::kWordEdit);
        explanation_ = page_->ItemAs<QPlainTextEdit>(ctl::registration::kExplanationEdit);
        // The helpers use both edits without checking them, so a wrong id or control type has to
        // end the test here.
        ASSERT_TRUE(word_ && explanation_);
    }
    QWidget* RegisterButton() const { return page_->Item(ctl::registration::kRegisterButton); }

    // Presses "한자변환" with word in the edit; answers the dialog by tapping row 0 for every
    // syllable (or closes it, with close), and reports what the dialog showed.
    int Convert(const std::u16string& word, bool close = false) {
        // Type() adds to the text already there, so a word left from an earlier call would stay in
        // front of the new one.
        word_->clear();
        Type(word_, word);
        int result = 1;
        // It stays false when no dialog comes up, so the check after the press fails in that case
        // too.
        bool registerWasDisabled = false;
        // The answer has to be in place before the button is pressed: the results are read right
        // after mouseClick() returns, and by then the dialog must have been answered. The handler
        // writes to the locals of Convert() by reference.
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<HanjaConvertDialog*>(modal);
            // The ASSERT macros return without a value, which the handler allows because it
            // returns void. A failure leaves the handler, not Convert().
            ASSERT_NE(dialog, nullptr);
            // This has to be read while the dialog is open, since a finished conversion enables
            // the button again.
            registerWasDisabled = !RegisterButton()->isEnabled();
            if (close) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                // Each tap settles one syllable, and the tap on the last one closes the dialog and
                // ends the loop: 국어 takes two rounds. A dialog that ends by itself at a syllable
                // without hanja ends the loop too.
                while (dialog->isVisible()) {
                    // Kept from before the tap, so that the check below can tell that the tap
                    // moved on by exactly one syllable.
                    const int syllable = dialog->CurrentSyllable();
                    // The candidates may come later than the syllable itself, so the tap waits up
                    // to two seconds for them; before that there is no row to choose.
                    ASSERT_TRUE(
                        QTest::qWaitFor([&] { return dialog->CandidateCount() > 0; }, 2000));
                    TapRow(dialog->Grid(), 0);
                    // The tap may just have closed the dialog, and only an open one has a next
                    // syllable to compare.
                    if (dialog->isVisible()) {
                        ASSERT_EQ(dialog->CurrentSyllable(), syllable + 1);
                    }
                }
            }
            // Read inside the handler, while the dialog is sure to exist.
            result = dialog->result();
        });
        QTest::mouseClick(page_->Item(ctl::registration::kConvertButton), Qt::LeftButton);
        EXPECT_TRUE(registerWasDisabled);
        return result;
    }

    // Presses "등록" and answers the confirmation, if one comes, with OK.
    struct Confirmation {
        // False means that no box came up, which is how the tests recognise a refused
        // registration.
        bool shown = false;
        QString caption, text;
        // The start value differs from the NoIcon that the tests expect, so that check can pass
        // only on an icon read from a real box.
        QMessageBox::Icon icon = QMessageBox::Information;
        QWidget* owner = nullptr;
    };
    // A refusal goes to Notices() and opens no box, so the handler does not run and the defaults
    // of Confirmation come back. The question about a broken dictionary is a box of another kind,
    // and the repair test answers it without this helper.
    Confirmation Register() {
        Confirmation seen;
        ModalAnswer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // All values are copied before OK is pressed, because that press closes the box.
            seen = {true, box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(RegisterButton(), Qt::LeftButton);
        return seen;
    }

    // The page owns its controls, so word_ and explanation_ are valid only as long as this page
    // lives.
    std::unique_ptr<CPageRegister> page_;
    QLineEdit* word_ = nullptr;
    QPlainTextEdit* explanation_ = nullptr;
};

// The button is enabled by the finished conversion of 국어 and has to be disabled again by the
// closed one of 대한, although the form 國語 is still on the page.
TEST_F(RegisterPageTest, RegisterIsDisabledAtFirstAndWhileAConversionRunsEvenIfItIsClosed) {
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_FALSE(RegisterButton()->isEnabled());
    EXPECT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    EXPECT_TRUE(RegisterButton()->isEnabled());
    EXPECT_EQ(page_->HanjaText(), u"國語");
    EXPECT_EQ(Convert(u"대한", true), HanjaConvertDialog::kClosed);
    EXPECT_FALSE(RegisterButton()->isEnabled());
    EXPECT_EQ(page_->HanjaText(), u"國語");  // closing leaves the page's form
    EXPECT_TRUE(Notices().empty());
}

TEST_F(RegisterPageTest, ConvertAndRegisterStoresTheFormAndTheExplanation) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    // The page draws the form in its own display.
    const QImage form = page_->Item(ctl::registration::kHanjaForm)->grab().toImage();
    // A pixel this near the corner lies outside the characters and shows the background.
    EXPECT_EQ(form.pixelColor(4, 4), QColor(255, 255, 181));
    int ink = 0;
    for (int y = 0; y < form.height(); ++y) {
        // value() is the largest of red, green and blue. The background has 255 there, so only
        // nearly black pixels count, and more than 40 of them mean that characters were drawn.
        for (int x = 0; x < form.width(); ++x) ink += form.pixelColor(x, y).value() < 60;
    }
    EXPECT_GT(ink, 40);

    Type(explanation_, u"나라의 말");
    // Return makes a line break in the edit, which the dictionary stores as CR LF.
    QTest::keyClick(explanation_, Qt::Key_Return);
    Type(explanation_, u"둘째 줄");
    const Confirmation seen = Register();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("알림"));
    EXPECT_EQ(seen.text, QStringLiteral("단어를 등록하였습니다."));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.owner, page_.get());
    EXPECT_TRUE(Notices().empty());

    // The entries come in index order, so 가가 stands before 국어. The "@" between form and
    // explanation belongs to neither of the two.
    EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{u"가가", u"家家", u""},
                                                  {u"국어", u"國語", u"나라의 말\r\n둘째 줄"}}));
    // The page is ready for the next word.
    EXPECT_EQ(word_->text(), QString());
    EXPECT_EQ(explanation_->toPlainText(), QString());
    EXPECT_EQ(page_->HanjaText(), u"");
    EXPECT_FALSE(RegisterButton()->isEnabled());
}

// The form is checked against the word in the edit at the time of registering. 國 reads 국 and not
// 한, so the first pair already fails and the notice names that syllable and that hanja.
TEST_F(RegisterPageTest, AWordChangedAfterTheConversionToOneItsHanjaDoNotReadIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    // Another word of as many syllables would go in with the hanja of the word converted.
    word_->clear();
    Type(word_, u"한국");
    // A copy of the files from before the press shows afterwards that the refusal wrote nothing.
    const test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(WordFiles(), files);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0],
              u"\u2018한\u2019으로 읽는 한자가 아닙니다: 國. 단어에 맞게 한자변환을 다시 하세요.");
    // Changed back, the form reads the word again.
    word_->clear();
    Type(word_, u"국어");
    ASSERT_TRUE(Register().shown);
    // 국어 sorts after 가가, so the new entry is the last one.
    EXPECT_EQ(Stored().back(), (StoredEntry{u"국어", u"國語", u""}));
}

// Four syllables stand against the two hanja of 國語. The refusal keeps the form and leaves the
// button enabled, so the user only has to correct the word.
TEST_F(RegisterPageTest, AFormThatIsNotOneHanjaPerSyllableIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    word_->clear();
    Type(word_, u"국어사전");
    const test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(WordFiles(), files);
    EXPECT_TRUE(RegisterButton()->isEnabled());
    // The word of the form's length still goes with it.
    word_->clear();
    Type(word_, u"국어");
    ASSERT_TRUE(Register().shown);
    EXPECT_EQ(Stored().back(), (StoredEntry{u"국어", u"國語", u""}));
}

// Registering does not look for an entry of the same word: two more records join the one from
// SetUp(), which makes three.
TEST_F(RegisterPageTest, TheSameWordTwiceGivesTwoEntriesAndAnEmptyExplanationJustTheAt) {
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Convert(u"가가"), HanjaConvertDialog::kConverted);
        ASSERT_TRUE(Register().shown);
    }
    const std::vector<StoredEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    for (const StoredEntry& e : stored) EXPECT_EQ(e.word, u"가가");
    EXPECT_TRUE(Notices().empty());
    // The text of a new entry is the form and "@" alone.
    for (int32_t p = 0; p < 3; ++p) {
        // The files hold CP949, where each hanja takes two bytes, so a form of two hanja and "@"
        // make a text of five bytes.
        EXPECT_EQ(test::RawText(folder_, p), cp949::Encode(stored[size_t(p)].form) + "@");
    }
}

// Seven syllables of two CP949 bytes each make 14 bytes. The test looks into the raw table,
// because reading the entry back would not show the zero byte behind them.
TEST_F(RegisterPageTest, ASevenSyllableWordTakesFourteenBytesAndAZero) {
    // This replaces the dictionary from SetUp() by an empty one, so the table holds no record but
    // the one registered here.
    ASSERT_NO_FATAL_FAILURE(WriteWords({}));
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"대한민국만세가"), HanjaConvertDialog::kConverted);
    const std::u16string form = page_->HanjaText();
    ASSERT_EQ(form.size(), 7u);
    ASSERT_TRUE(Register().shown);
    const test::Bytes table = test::ReadBytes(File("WordDic.dat"));
    ASSERT_GE(table.size(), 8u + 19u);
    const std::string encoded = cp949::Encode(u"대한민국만세가");
    const test::Bytes word(encoded.begin(), encoded.end());
    ASSERT_EQ(word.size(), 14u);
    // The one record follows the 8-byte header: its field 0 is the word and one zero byte.
    const auto field = std::search(table.begin(), table.end(), word.begin(), word.end());
    ASSERT_NE(field, table.end());
    // The word takes the bytes 0 to 13 of the field, so 14 is the first one behind it.
    EXPECT_EQ(*(field + 14), 0);
    EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{u"대한민국만세가", form, u""}}));
}

// The button stays enabled although the form is gone, so the checks made on the press itself have
// to catch the missing word and then the missing form.
TEST_F(RegisterPageTest, LosingTheTabEmptiesTheWordAndTheFormButKeepsTheRest) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    Type(explanation_, u"풀이");
    page_->LoseActive();
    EXPECT_EQ(word_->text(), QString());
    EXPECT_EQ(page_->HanjaText(), u"");
    EXPECT_EQ(explanation_->toPlainText(), QStringLiteral("풀이"));
    EXPECT_TRUE(RegisterButton()->isEnabled());
    // Back on the page, "등록" asks for a word and writes nothing; a word typed then has no
    // form to go with.
    const test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kWordLength});
    Type(word_, u"국어");
    // Notices pile up during a test. Clearing them leaves only what the next press reports.
    notices_.clear();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_EQ(WordFiles(), files);
}

TEST_F(RegisterPageTest, TheWordIsCheckedBeforeConvertingAndBeforeRegistering) {
    ASSERT_NO_FATAL_FAILURE(Show());
    // 국 is a single syllable and too short. ab has two characters, so it passes the check of the
    // length and fails because it is not Hangul.
    for (const std::u16string& word : {std::u16string(u"국"), std::u16string(u"ab")}) {
        notices_.clear();
        word_->clear();
        Type(word_, word);
        QTest::mouseClick(page_->Item(ctl::registration::kConvertButton),
                          Qt::LeftButton);  // no dialog opens
        const char16_t* expected = word.size() == 1 ? msg::kWordLength : msg::kHangulOnly;
        EXPECT_EQ(Notices(), std::vector<std::u16string>{expected});
    }
    // The button is disabled until a conversion has finished, so without this one the press below
    // would do nothing.
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    word_->clear();
    // Three characters are an allowed length, so it is the Latin letter that gets the word
    // refused.
    Type(word_, u"국어a");
    notices_.clear();
    const test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kHangulOnly});
    EXPECT_EQ(WordFiles(), files);
}

// kHanja has nothing for 다, so the dialog ends there after 국 and 어 were converted. The form keeps
// those two hanja and the syllable 다 as it was.
TEST_F(RegisterPageTest, AConversionStoppedByASyllableWithoutHanjaLeavesRegisterDisabled) {
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(Convert(u"국어다"), HanjaConvertDialog::kNoHanja);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{LoadString(string_id::kNoWordFound)});
    EXPECT_EQ(page_->HanjaText(), u"國語다");
    EXPECT_FALSE(RegisterButton()->isEnabled());
}

// The limit counts form, "@" and explanation together in bytes. With two bytes for each 말 the
// sizes here go from 511 straight to 513, so the two tries lie on either side of 512.
TEST_F(RegisterPageTest, ATextOverTheMemoLimitIsRefusedAndNothingIsWritten) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    // 國語 and "@" are 5 bytes: 253 syllables more make 511, one more 513.
    Type(explanation_, std::u16string(253, u'말'));
    ASSERT_TRUE(Register().shown);
    EXPECT_EQ(Stored().back().explanation.size(), 253u);

    // The first registration cleared the word and the form, so the word has to be converted again
    // before the second try.
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    Type(explanation_, std::u16string(254, u'말'));
    const test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{WordStatusText(WordStatus::kTextTooLong)});
    EXPECT_EQ(WordFiles(), files);
    // Nothing was cleared: the user can shorten the text and try again.
    EXPECT_EQ(explanation_->toPlainText().size(), 254);
    EXPECT_TRUE(RegisterButton()->isEnabled());
}

// One converted form serves the whole test: neither the lock nor the missing file clears it, so
// the last press needs no new conversion.
TEST_F(RegisterPageTest, FilesThatCannotBeOpenedOrABusyDictionaryWriteNothing) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);

    // This lock plays another program that is using the dictionary. A shared lock is enough to
    // stop a registration, which has to change the files.
    FileLock other;
    ASSERT_EQ(
        other.Acquire(File("WordDic.dat"), FileLock::Mode::kShared, std::chrono::milliseconds(0)),
        FileLock::Result::kLocked);
    test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{WordStatusText(WordStatus::kBusy)});
    EXPECT_EQ(WordFiles(), files);
    // Released first, so that the next press fails on the missing file and not on the lock.
    other.Release();

    const test::Bytes memo = test::ReadBytes(File("WordDic.mem"));
    std::filesystem::remove(File("WordDic.mem"));
    // Taken again after the removal, because the state to compare with is now the one without the
    // memo file.
    files = WordFiles();
    notices_.clear();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{
                             test::NotOpened(msg::kWordMemoError, File("WordDic.mem"))});
    EXPECT_EQ(WordFiles(), files);
    test::WriteBytes(File("WordDic.mem"), memo);

    // The form is still there: once the files are back, the same press registers.
    ASSERT_TRUE(Register().shown);
    EXPECT_EQ(Stored().back(), (StoredEntry{u"국어", u"國語", u""}));
}

// A registration refused because the dictionary is broken offers the repair: "취소" leaves
// the files alone, "복구" repairs them (the old ones kept) and the next press registers.
TEST_F(RegisterPageTest, ABrokenDictionaryIsOfferedItsRepair) {
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Convert(u"국어"), HanjaConvertDialog::kConverted);
    test::Bytes memo = test::ReadBytes(File("WordDic.mem"));
    std::fill(memo.begin(), memo.begin() + 4, 0);  // the memo head names no block
    test::WriteBytes(File("WordDic.mem"), memo);
    // Taken with the damage in it: the files have to differ from this once they are repaired.
    const test::Bytes broken = WordFiles();

    // "취소" goes first because it changes nothing, so the second press meets the same damage and
    // gets the same question. After a repair there would be nothing left to ask.
    for (const char16_t* answer : {RepairOffer::kCancel, RepairOffer::kRepair}) {
        SCOPED_TRACE(QString::fromUtf16(answer).toStdString());
        QString question;
        ModalAnswer reply(TapButtonOfBox(answer, &question));
        // Cleared in each round, so that only the notice about the repair is left after the loop.
        notices_.clear();
        QTest::mouseClick(RegisterButton(), Qt::LeftButton);
        EXPECT_EQ(question, QString::fromUtf16(RepairOffer::kQuestion));
    }
    ASSERT_EQ(Notices().size(), 1U);
    EXPECT_NE(Notices()[0].find(u"복구했습니다"), std::u16string::npos);
    EXPECT_EQ(WordFaults(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(File("WordDic-broken.mem")));
    EXPECT_NE(WordFiles(), broken);

    // Only the head was lost: 가가 is kept, and the form is still there for the next press.
    ASSERT_TRUE(Register().shown);
    EXPECT_EQ(Stored(),
              (std::vector<StoredEntry>{{u"가가", u"家家", u""}, {u"국어", u"國語", u""}}));
}

// Here the button is enabled without any conversion. The press then fails on opening the
// dictionary, before the page complains that 국어 has no form.
TEST_F(RegisterPageTest, WithoutInstallDirRegisterStaysEnabledAndFailsToOpenTheDictionary) {
    // The setting has to go before Show(), because the page reports it missing while it is being
    // created.
    RemoveSetting(u"InstallDir");
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kBadInstall});
    EXPECT_TRUE(RegisterButton()->isEnabled());
    Type(word_, u"국어");
    notices_.clear();
    const test::Bytes files = WordFiles();
    EXPECT_FALSE(Register().shown);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{test::NotOpened(msg::kWordDataError, "")});
    EXPECT_EQ(WordFiles(), files);
}

TEST_F(RegisterPageTest, TheEditsShowTheInputPanelAndATapOnThePageHidesIt) {
    ASSERT_NO_FATAL_FAILURE(Show());
    // Qt gives the keyboard focus only within the active window, so the test waits until the page
    // is active before it clicks.
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
    QTest::mouseClick(word_, Qt::LeftButton);
    EXPECT_TRUE(ui::InputPanel::IsShown());
    // In a QPlainTextEdit the viewport is the widget that receives the mouse, so the click goes
    // there and not to the edit.
    QTest::mouseClick(explanation_->viewport(), Qt::LeftButton);
    EXPECT_TRUE(ui::InputPanel::IsShown());
    QTest::mouseClick(page_.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(ui::InputPanel::IsShown());
}

}  // namespace
}  // namespace soldaon
