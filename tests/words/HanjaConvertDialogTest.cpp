// SPDX-License-Identifier: MIT
// The conversion dialog "한자변환" driven as a user would: shown, loaded by its timer, tapped
// row by row, closed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <optional>

#include "core/app/Messages.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaResults.h"
#include "core/hanja/HanjaSchema.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "resources/ControlIds.h"
#include "store/DbTable.h"
#include "tests/words/WordPagesFixture.h"
#include "words/HanjaConvertDialog.h"

namespace soldaon {
namespace {

using test::HanjaRecord;
using test::TapRow;

// What the dialog hands the registration page.
class RecordingTarget : public HanjaFormTarget {
  public:
    // Keeps every text, not just the last, so a test can tell one hand-over from several and from
    // none.
    void SetHanjaText(const std::u16string& text) override { texts.push_back(text); }
    void EnableRegister() override { ++enables; }

    std::vector<std::u16string> texts;
    int enables = 0;
};

HanjaRecord Hanja(const char16_t* reading, const char16_t* hanja, const char16_t* gloss) {
    // The meaning is the gloss, an @ and a longer text, as in "집@집 풀이". The grid shows only what
    // stands before the @.
    return {reading, hanja, u"1", u"1", u"2", std::u16string(gloss) + u"@" + gloss + u" 풀이"};
}

// 가 has nine hanja, 나 two, 국 and 어 one each; 다 has none.
const std::vector<HanjaRecord> kHanja = {
    Hanja(u"가", u"家", u"집"),   Hanja(u"나", u"那", u"어찌"), Hanja(u"가", u"佳", u"아름다울"),
    Hanja(u"가", u"可", u"옳을"), Hanja(u"국", u"國", u"나라"), Hanja(u"가", u"加", u"더할"),
    Hanja(u"가", u"價", u"값"),   Hanja(u"가", u"假", u"거짓"), Hanja(u"나", u"奈", u"어찌"),
    Hanja(u"가", u"街", u"거리"), Hanja(u"가", u"歌", u"노래"), Hanja(u"가", u"架", u"시렁"),
    Hanja(u"어", u"語", u"말씀"),
};

class ConvertDialogTest : public test::WordPagesFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first; the records are written with its help. A fatal failure
        // while writing ends the set-up instead of letting tests run on missing data.
        WordPagesFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(WriteHanja(kHanja));
    }

    // The hanja of a reading in the order of the reading index HanjaDic1.idx.
    std::vector<std::u16string> IndexOrder(const std::u16string& reading) const {
        // Reads the files through its own table, so the expected order does not come from the
        // dialog under test.
        DbTable table(File("HanjaDic.dat"), HanjaSchema::kFieldCount);
        HanjaSchema::kRecord.DeclareIn(table);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return.
        EXPECT_EQ(table.Open(), 0);
        const DbField* key = table.Field(0);
        EXPECT_EQ(table.AttachIndex(File("HanjaDic1.idx"), 0, key->Length(), key->Value(),
                                    CompareWideText),
                  0);
        // The keys are searched as code page 949 bytes, so the reading is encoded before the
        // search and the hanja decoded after it.
        const std::string bytes = cp949::Encode(reading);
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(table.Index(0)->FindRange(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            static_cast<int32_t>(bytes.size()), first, last),
                  0);
        std::vector<std::u16string> order;
        // The range includes last. If first stays at -1 the loop does not run and the order is
        // empty.
        for (int32_t p = first; first >= 0 && p <= last; ++p) {
            // An index entry gives a record number; the record must be made current before its
            // field is read.
            EXPECT_EQ(table.GotoRec(table.Index(0)->ReadEntry(p)), 0);
            order.push_back(cp949::Decode(table.Field(1)->GetText()));
        }
        return order;
    }

    // Shows a dialog for word and waits for its first candidates.
    void Open(const std::u16string& word) {
        // Destroys any earlier dialog and builds a new one in place.
        dialog_.emplace();
        // The word and the target are set before show(), and the candidates come later from the
        // timer.
        dialog_->Start(&target_, word);
        dialog_->show();
        // The first syllable must have hanja, or this wait runs out. ASSERT only leaves this
        // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->CandidateCount() > 0; }, 2000));
    }

    std::vector<QString> Column(int column) const {
        std::vector<QString> cells;
        // Goes over all rows, including the empty ones that fill the grid up to six.
        for (int r = 0; r < dialog_->Grid()->RowCount(); ++r) {
            cells.push_back(dialog_->Grid()->ItemText(r, column));
        }
        return cells;
    }
    QString Syllable() const {
        return qobject_cast<QLabel*>(dialog_->Item(ctl::convert::kSyllable))->text();
    }

    std::optional<HanjaConvertDialog> dialog_;
    RecordingTarget target_;
};

TEST_F(ConvertDialogTest, CandidatesLoadFromTheTimerOnceTheDialogIsShown) {
    // Built here rather than with Open, which would wait for the candidates and miss the state
    // before them.
    HanjaConvertDialog dialog;
    dialog.Start(&target_, u"국어");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("한자변환"));
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    dialog.show();
    // Shown, but nothing loaded before the timer runs.
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.Item(ctl::convert::kSyllable))->text(),
              QStringLiteral("국"));
    // No events are processed between show() and these checks, so the timer cannot have fired yet.
    EXPECT_EQ(dialog.CandidateCount(), 0);
    EXPECT_EQ(dialog.Grid()->ItemText(0, 0), QString());
    // This grid has no heading row: row 0 is the first candidate.
    EXPECT_EQ(dialog.Grid()->RowCount(), 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.CandidateCount() > 0; }, 2000));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Grid()->ItemText(0, 0), QStringLiteral("國"));
    EXPECT_EQ(dialog.Grid()->ItemText(0, 1), QStringLiteral("나라"));
    // Six rows of 21 pixels show without scrolling.
    EXPECT_EQ(dialog.Grid()->verticalScrollBar()->maximum(), 0);
}

TEST_F(ConvertDialogTest, TwoTapsConvertATwoSyllableWordAndHandItToThePage) {
    ASSERT_NO_FATAL_FAILURE(Open(u"국어"));
    TapRow(dialog_->Grid(), 0);
    // Only the first syllable is replaced so far; the second keeps its hangul until its own tap.
    EXPECT_EQ(dialog_->Result(), u"國어");
    EXPECT_EQ(Syllable(), QStringLiteral("어"));
    // The page gets nothing until the last syllable is dealt with.
    EXPECT_TRUE(target_.texts.empty());
    // Relies on the tap having emptied the candidates; with the old count still standing the wait
    // would end at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->CandidateCount() > 0; }, 2000));
    EXPECT_EQ(dialog_->Grid()->ItemText(0, 0), QStringLiteral("語"));
    EXPECT_TRUE(dialog_->isVisible());

    TapRow(dialog_->Grid(), 0);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), HanjaConvertDialog::kConverted);
    EXPECT_EQ(target_.texts, std::vector<std::u16string>{u"國語"});
    // Registering is enabled once, together with the finished word.
    EXPECT_EQ(target_.enables, 1);
    EXPECT_TRUE(Notices().empty());
}

// From the keyboard: the first candidate is selected as it loads, the arrows move without
// choosing, and Enter or Space chooses the selected one.
TEST_F(ConvertDialogTest, TheKeyboardMovesThroughTheCandidatesAndEnterOrSpaceChooses) {
    ASSERT_NO_FATAL_FAILURE(Open(u"가나"));
    CGridCtrl* grid = dialog_->Grid();
    // Loading selects the first row but does not choose it, or the dialog would already be at the
    // second syllable.
    EXPECT_EQ(grid->FirstSelectedRow(), 0);
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->FirstSelectedRow(), 2);
    EXPECT_EQ(Syllable(), QStringLiteral("가"));  // moved, not chosen
    QTest::keyClick(grid, Qt::Key_End);
    QTest::keyClick(grid, Qt::Key_Up);
    // End goes to the last of the nine candidates, row 8, and Up to row 7, which is 9 - 2.
    const int row = dialog_->CandidateCount() - 2;
    EXPECT_EQ(grid->FirstSelectedRow(), row);
    // Read before Enter, because choosing replaces the grid's contents.
    const QString chosen = grid->ItemText(row, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(dialog_->Result(), chosen.toStdU16String() + u"나");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Syllable() == QStringLiteral("나"); }, 2000));
    EXPECT_EQ(grid->FirstSelectedRow(), 0);
    const QString second = grid->ItemText(0, 0);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(dialog_->result(), HanjaConvertDialog::kConverted);
    EXPECT_EQ(target_.texts, std::vector<std::u16string>{(chosen + second).toStdU16String()});
}

TEST_F(ConvertDialogTest, CandidatesAreInTheReverseOfTheReadingIndexWithTheirGlosses) {
    ASSERT_NO_FATAL_FAILURE(Open(u"가나"));
    // The nine hanja of 가 are spread over the data, so their order in the index can be told from a
    // fixed one.
    std::vector<std::u16string> order = IndexOrder(u"가");
    ASSERT_EQ(order.size(), 9u);
    std::reverse(order.begin(), order.end());
    ASSERT_EQ(dialog_->CandidateCount(), 9);
    for (int r = 0; r < 9; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(dialog_->Grid()->ItemText(r, 0).toStdU16String(), order[static_cast<size_t>(r)]);
        // Each hanja occurs once in kHanja, so it is enough to find the record its gloss came
        // from.
        const auto record = std::find_if(kHanja.begin(), kHanja.end(), [&](const HanjaRecord& h) {
            return h.hanja == order[static_cast<size_t>(r)];
        });
        EXPECT_EQ(dialog_->Grid()->ItemText(r, 1).toStdU16String(),
                  record->meaning.substr(0, record->meaning.find(u'@')));
    }
}

TEST_F(ConvertDialogTest, GridHasAsManyRowsAsCandidatesButAtLeastSix) {
    ASSERT_NO_FATAL_FAILURE(Open(u"가나"));
    EXPECT_EQ(dialog_->Grid()->RowCount(), 9);
    EXPECT_EQ(dialog_->Grid()->ColumnCount(), 2);
    EXPECT_EQ(dialog_->Grid()->ColumnWidth(0), 50);
    EXPECT_EQ(dialog_->Grid()->ColumnWidth(1), 158);
    // Nine rows of 21 pixels need 189, while the grid shows six, or 126.
    EXPECT_GT(dialog_->Grid()->verticalScrollBar()->maximum(), 0);
    // The ninth, scrolled into view, is as good as the first.
    const std::u16string ninth = dialog_->Grid()->ItemText(8, 0).toStdU16String();
    TapRow(dialog_->Grid(), 8);
    EXPECT_EQ(dialog_->Result(), ninth + u"나");

    // Waits for exactly two, the count for 나, so the nine candidates of 가 cannot satisfy it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->CandidateCount() == 2; }, 2000));
    EXPECT_EQ(dialog_->Grid()->RowCount(), 6);
    // The tap on the ninth row left the grid scrolled; the new candidates must start from the top
    // again.
    EXPECT_EQ(dialog_->Grid()->verticalScrollBar()->value(), 0);
    const std::vector<QString> hanja = Column(0);
    const std::vector<QString> glosses = Column(1);
    // These rows held candidates of 가 a moment ago, so leftovers would show here.
    for (int r = 2; r < 6; ++r) {
        EXPECT_EQ(hanja[static_cast<size_t>(r)], QString()) << r;
        EXPECT_EQ(glosses[static_cast<size_t>(r)], QString()) << r;
    }
}

TEST_F(ConvertDialogTest, TapsOnEmptyRowsDoNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(u"국어"));
    // With one candidate, rows 1 to 5 are empty; the first and the last of them are tapped.
    ASSERT_EQ(dialog_->CandidateCount(), 1);
    for (int row : {1, 5}) {
        TapRow(dialog_->Grid(), row);
        EXPECT_EQ(dialog_->Result(), u"국어") << row;
        EXPECT_EQ(dialog_->CurrentSyllable(), 0) << row;
    }
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(target_.texts.empty());
}

TEST_F(ConvertDialogTest, ASyllableWithoutHanjaHandsThePartialResultAndEndsWithMinusOne) {
    ASSERT_NO_FATAL_FAILURE(Open(u"국어다"));
    TapRow(dialog_->Grid(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->CandidateCount() > 0; }, 2000));
    // This converts 어 and moves on to 다, which has no hanja. The dialog has closed by the time the
    // tap returns, so no wait follows.
    TapRow(dialog_->Grid(), 0);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), HanjaConvertDialog::kNoHanja);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{LoadString(string_id::kNoWordFound)});
    // The syllables converted so far are handed over with the rest left in hangul.
    EXPECT_EQ(target_.texts, std::vector<std::u16string>{u"國語다"});
    // An unfinished word does not enable registering, unlike a complete one.
    EXPECT_EQ(target_.enables, 0);
}

TEST_F(ConvertDialogTest, ClosingByTheUserLeavesTheTargetUnchanged) {
    ASSERT_NO_FATAL_FAILURE(Open(u"국어"));
    // Converts one syllable first, so there is a partial result that closing must not hand over.
    TapRow(dialog_->Grid(), 0);
    QTest::keyClick(dialog_->Grid(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), HanjaConvertDialog::kClosed);
    EXPECT_TRUE(target_.texts.empty());
    EXPECT_EQ(target_.enables, 0);
}

TEST_F(ConvertDialogTest, TheHanjaPagesResultListIsLeftAsItWas) {
    // Two marker lines that no lookup would produce, so any use of the shared list by the dialog
    // would show.
    HanjaResults() = {u"line one", u"line two"};
    ASSERT_NO_FATAL_FAILURE(Open(u"가나"));
    TapRow(dialog_->Grid(), 0);
    // Waits for the second syllable too, so the list is checked after two lookups and not just
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->CandidateCount() == 2; }, 2000));
    EXPECT_EQ(HanjaResults(), (std::vector<std::u16string>{u"line one", u"line two"}));
    HanjaResults().clear();
}

TEST_F(ConvertDialogTest, FilesThatCannotBeUsedAreReportedAndTheDialogStaysOpenAndEmpty) {
    struct Case {
        const char* file;
        const char16_t* message;
    };
    const Case cases[] = {
        {"HanjaDic.dat", msg::kHanjaDataError},
        {"HanjaDic.mem", msg::kHanjaMemoError},
        // An index that cannot be created: a folder stands in its way.
        {"HanjaDic1.idx", msg::kReadingIndexError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Writes all the files afresh, since the case before took one away. Each case then lacks a
        // single file and must give that file's message alone.
        ASSERT_NO_FATAL_FAILURE(WriteHanja(kHanja));
        std::filesystem::remove(File(c.file));
        if (std::string(c.file) == "HanjaDic1.idx") std::filesystem::create_directory(File(c.file));
        // Notices from the case before would end the wait below at once.
        notices_.clear();
        HanjaConvertDialog dialog;
        dialog.Start(&target_, u"국어");
        dialog.show();
        // Waits for the notice, as no candidates will ever arrive to wait for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Notices().empty(); }, 2000));
        EXPECT_EQ(Notices(), std::vector<std::u16string>{c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.CandidateCount(), 0);
        EXPECT_EQ(dialog.Grid()->ItemText(0, 0), QString());
        // A tap on the empty grid must neither convert a syllable nor close the dialog.
        TapRow(dialog.Grid(), 0);
        EXPECT_EQ(dialog.Result(), u"국어");
        // Takes away the folder as well as a file, so the next WriteHanja finds the path free.
        std::filesystem::remove_all(File(c.file));
    }
    EXPECT_TRUE(target_.texts.empty());
}

TEST_F(ConvertDialogTest, WithoutInstallDirItSaysSoAndNeverLoads) {
    // Must come before the dialog starts, which is when the setting is missed.
    RemoveSetting(u"InstallDir");
    HanjaConvertDialog dialog;
    dialog.Start(&target_, u"국어");
    dialog.show();
    // Checked without waiting: the notice is there as soon as show() returns, not after the timer.
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kBadInstall});
    // Three times the load delay, so a timer that had been started would have run and left
    // candidates or a second notice.
    QTest::qWait(3 * HanjaConvertDialog::kLoadDelayMs);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CandidateCount(), 0);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(ConvertDialogTest, TheResultIsDrawnInItsBoxAndTheSyllableInRedOnYellow) {
    ASSERT_NO_FATAL_FAILURE(Open(u"국어"));
    // After one tap the box has a half-converted word, 國어, to draw.
    TapRow(dialog_->Grid(), 0);
    const QImage box = dialog_->Item(ctl::convert::kResultBox)->grab().toImage();
    EXPECT_EQ(box.pixelColor(3, 3), QColor(255, 255, 181));
    EXPECT_EQ(box.pixelColor(0, 0), QColor(0, 0, 0));  // the frame
    int ink = 0;
    for (int y = 0; y < box.height(); ++y) {
        // Counts exact matches with the text colour. Smoothed edges have mixed colours and do not
        // count, so the limit below is low.
        for (int x = 0; x < box.width(); ++x) ink += box.pixelColor(x, y) == QColor(64, 0, 128);
    }
    EXPECT_GT(ink, 20);
    const QImage syllable = dialog_->Item(ctl::convert::kSyllable)->grab().toImage();
    int red = 0;
    for (int y = 0; y < syllable.height(); ++y) {
        // The same exact count for red, on the syllable's own label.
        for (int x = 0; x < syllable.width(); ++x) red += syllable.pixelColor(x, y) == Qt::red;
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(syllable.pixelColor(3, 3), QColor(255, 255, 181));
}

}  // namespace
}  // namespace soldaon
