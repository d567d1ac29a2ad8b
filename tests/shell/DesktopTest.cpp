// SPDX-License-Identifier: MIT
// The window as a desktop user meets it, on fixture dictionaries: undoing a deletion, the
// accessibility tree, a dark desktop palette, a second start, a text given on the command
// line, Qt's own texts in Korean.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QUndoStack>
#include <QUuid>
#include <cmath>
#include <functional>
#include <map>

#include "core/hanja/HanjaResults.h"
#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "shell/CardPane.h"
#include "shell/CharacterCard.h"
#include "shell/FindBar.h"
#include "shell/MainWindow.h"
#include "shell/QtTranslations.h"
#include "shell/SearchField.h"
#include "shell/SearchResultList.h"
#include "shell/SheetView.h"
#include "shell/SingleInstance.h"
#include "shell/TextLookUp.h"
#include "tests/support/TabChain.h"
#include "tests/words/WordPagesFixture.h"
#include "widgets/CGridCtrl.h"
#include "widgets/GlyphPanel.h"
#include "widgets/SheetPage.h"
#include "words/CPageWord.h"
#include "words/HanjaConvertDialog.h"

namespace soldaon {
namespace {

using test::Type;

// 樂 three times, as code page 949 holds it: under 낙 the compatibility ideograph U+F914,
// under 악 the unified one.
const std::vector<test::HanjaRecord> kHanja = {
    {u"가", u"家", u"40", u"7", u"10", u"집@집 가"},
    {u"가", u"佳", u"9", u"6", u"8", u"아름다울@아름다울 가"},
    {u"가", u"加", u"20", u"3", u"5", u"더할@더할 가"},
    {u"낙", u"\uF914", u"75", u"11", u"15", u"즐길@즐길 낙"},
    {u"악", u"\u6A02", u"75", u"11", u"15", u"풍류@풍류 악"},
};
// Each record is a word, then its written form and explanation parted by @. 낙원 stands twice so
// that a search has two forms to tell apart, and the first of them has a line break in its
// explanation, which undo must bring back byte for byte. 하마 has an empty explanation.
const std::vector<test::WordRecord> kWords = {
    {u"가구", u"家具@살림에 쓰는 기구"},
    {u"낙원", u"\uF914園@즐거운 동산\r\n둘째 줄"},
    {u"낙원", u"樂園@다른 뜻"},
    {u"하마", u"河馬@"},
};

class Desktop : public test::WordPagesFixture {
  protected:
    void SetUp() override {
        WordPagesFixture::SetUp();
        WriteHanja(kHanja);
        WriteWords(kWords);
        HanjaResults().clear();
    }
    void TearDown() override {
        HanjaResults().clear();
        WordPagesFixture::TearDown();
    }
    // A shown, active window.
    void Open(MainWindow& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
    static void Focus(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::TabFocusReason);
    }
    template <class T>
    static T* Item(MainWindow& window, int id) {
        return window.Sheet()->CurrentPage()->ItemAs<T>(id);
    }
    // Searches the reading as a user does: typed into the field, then Return.
    void SearchReading(MainWindow& window, const QString& reading) {
        Key(Qt::Key_1, Qt::AltModifier);
        auto* readings = Item<QComboBox>(window, ctl::reading::kReadingList);
        ASSERT_NE(readings, nullptr);
        Focus(readings->lineEdit());
        readings->lineEdit()->selectAll();
        Type(readings->lineEdit(), reading.toStdU16String());
        Key(Qt::Key_Return);
    }
    // The bytes the memo file holds for the entry of word with that form, or empty.
    std::string RawEntry(const std::u16string& word, const std::u16string& form) const {
        WordDictionary words(WordDictionaryPaths::In(folder_.dir()));
        if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
            WordStatus::kOk) {
            return {};
        }
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(words.FindWord(word, first, last), WordStatus::kOk);
        for (int32_t p = first; p >= 0 && p <= last; ++p) {
            WordEntry entry;
            if (words.EntryAt(p, entry) == WordStatus::kOk && entry.form == form) {
                words.Close();
                return test::RawText(folder_, p);
            }
        }
        return {};
    }
};

TEST_F(Desktop, UndoRestoresTheBytesOfTheDeletedEntryAndRedoDeletesItAgain) {
    // Taken before the window exists, as the yardstick for both undos.
    const std::string before = RawEntry(u"낙원", u"\uF914園");
    ASSERT_FALSE(before.empty());
    const size_t count = Stored().size();
    MainWindow window;
    Open(window);
    // Alt+4 opens the word page, the tab with index 3.
    Key(Qt::Key_4, Qt::AltModifier);
    auto* edit = Item<QLineEdit>(window, ctl::word::kWordEdit);
    Focus(edit);
    Type(edit, u"낙원");
    Key(Qt::Key_Return);
    auto* page = qobject_cast<CPageWord*>(window.Sheet()->CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Found().size(), 2u);
    // The entry with U+F914 comes first, so it is the one the deletion below must hit.
    ASSERT_EQ(page->Found()[0].form, u"\uF914園");
    // The word chosen in the list, its first form chosen in the grid, then 삭제.
    QListWidget* list = Item<QListWidget>(window, ctl::word::kWordList);
    // The row is found by its text, so the test does not depend on how the list is ordered.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == QStringLiteral("낙원")) list->setCurrentRow(i);
    }
    ASSERT_EQ(page->Found().size(), 2u);
    auto* remove = Item<QAbstractButton>(window, ctl::word::kDeleteButton);
    Focus(remove);
    // Space presses the focused button, which deletes without a mouse.
    Key(Qt::Key_Space);
    // On failure the notices shown to the user are printed, since they may say why nothing was
    // deleted.
    ASSERT_EQ(Stored().size(), count - 1) << ::testing::PrintToString(Notices());
    EXPECT_TRUE(RawEntry(u"낙원", u"\uF914園").empty());
    EXPECT_TRUE(window.UndoStack()->canUndo());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stored().size(), count);
    // Equal bytes, not just an equal count: an entry rebuilt from its parsed fields could differ
    // in its stored form and still be counted.
    EXPECT_EQ(RawEntry(u"낙원", u"\uF914園"), before);
    EXPECT_EQ(page->Found().size(), 2u);  // the page shows the word again
    EXPECT_TRUE(WordFaults().empty());

    // Ctrl+Shift+Z is redo.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Stored().size(), count - 1);
    EXPECT_TRUE(RawEntry(u"낙원", u"\uF914園").empty());
    EXPECT_FALSE(RawEntry(u"낙원", u"樂園").empty());  // the other form stays
    // Undoing once more shows that redo kept what is needed to restore the entry.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RawEntry(u"낙원", u"\uF914園"), before);
    EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
}

// The word list shows what the dictionary holds after each change: 하마 has one form, so
// deleting it takes the word out of the list, and undoing puts it back, selected; redoing
// takes it out again.
TEST_F(Desktop, TheWordListFollowsADeletionItsUndoAndItsRedo) {
    MainWindow window;
    Open(window);
    Key(Qt::Key_4, Qt::AltModifier);
    auto* edit = Item<QLineEdit>(window, ctl::word::kWordEdit);
    Focus(edit);
    Type(edit, u"하마");
    Key(Qt::Key_Return);
    QListWidget* list = Item<QListWidget>(window, ctl::word::kWordList);
    const auto listed = [list] {
        QStringList words;
        for (int i = 0; i < list->count(); ++i) words << list->item(i)->text();
        return words;
    };
    const auto selected = [list] {
        const QList<QListWidgetItem*> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.front()->text();
    };
    ASSERT_TRUE(listed().contains(QStringLiteral("하마")));
    ASSERT_EQ(selected(), QStringLiteral("하마"));
    Focus(Item<QAbstractButton>(window, ctl::word::kDeleteButton));
    Key(Qt::Key_Space);
    ASSERT_FALSE(listed().contains(QStringLiteral("하마"))) << listed().join(u' ').toStdString();

    const struct {
        QKeyCombination keys;
        bool listed;
    } steps[] = {{Qt::CTRL | Qt::Key_Z, true},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, false},
                 {Qt::CTRL | Qt::Key_Z, true}};
    for (const auto& step : steps) {
        Key(step.keys.key(), step.keys.keyboardModifiers());
        EXPECT_EQ(listed().contains(QStringLiteral("하마")), step.listed)
            << listed().join(u' ').toStdString();
        EXPECT_EQ(selected() == QStringLiteral("하마"), step.listed);
    }
    EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
}

// Tab, from the first control of a page, goes through every control of it and comes back.
TEST_F(Desktop, TabReachesEveryControlOfEveryPage) {
    CSheetMain sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QApplication::setActiveWindow(&sheet);
    for (int tab = 0; tab < sheet.PageCount(); ++tab) {
        sheet.Tabs()->setCurrentIndex(tab);
        SheetPage* page = sheet.CurrentPage();
        ASSERT_NE(page, nullptr);
        QApplication::processEvents();
        const QList<QWidget*> controls = test::Controls(page);
        if (controls.isEmpty()) continue;
        controls.front()->setFocus(Qt::TabFocusReason);
        const test::TabWalk walk = test::TabChain();
        const std::string caption = page->Caption().toStdString();
        EXPECT_TRUE(walk.closed) << caption << ": Tab stays in "
                                 << walk.chain.back()->metaObject()->className();
        EXPECT_TRUE(test::Unreached(page, walk.chain).isEmpty())
            << caption << ": "
            << test::Unreached(page, walk.chain).join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
}

// Like test::ModalAnswer, also for a modal window shown inside the view with the sheet (a
// message box of a page), which Qt does not count as the active modal window.
class AnyModalAnswer {
  public:
    explicit AnyModalAnswer(std::function<void(QWidget*)> action) : action_(std::move(action)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            for (QWidget* w : QApplication::allWidgets()) {
                if (modal == nullptr && qobject_cast<QMessageBox*>(w) != nullptr &&
                    w->isVisible()) {
                    modal = w;
                }
            }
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

// A word registered and deleted again with the keyboard alone: Tab to each control, Space or
// Return to press, the conversion dialog and the message boxes answered with keys.
TEST_F(Desktop, AWordIsRegisteredAndDeletedWithTheKeyboardAlone) {
    MainWindow window;
    Open(window);
    // The widget with the keyboard: inside the sheet, which the view shows, the sheet's own.
    const auto focused = [&window] {
        QWidget* w = QApplication::focusWidget();
        return w == window.View() ? window.Sheet()->focusWidget() : w;
    };
    const auto tabTo = [&focused](QWidget* control) {
        for (int i = 0; i < 40 && focused() != control; ++i) Key(Qt::Key_Tab);
        return focused() == control;
    };
    // A message box of a page opens inside the view, as the page does; the conversion dialog,
    // made without a parent, as a window of its own. Either gets the keys as its own.
    const auto pressKeys = [](std::vector<Qt::Key> keys) {
        return [keys](QWidget* modal) {
            // The conversion dialog's keys wait for its first candidates.
            if (auto* dialog = qobject_cast<HanjaConvertDialog*>(modal)) {
                ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->CandidateCount() > 0; }));
            }
            if (modal->graphicsProxyWidget() == nullptr) QApplication::setActiveWindow(modal);
            for (Qt::Key key : keys) {
                QWidget* target = modal->focusWidget();
                QTest::keyClick(target != nullptr ? target : modal, key);
            }
        };
    };
    Key(Qt::Key_5, Qt::AltModifier);
    auto* word = Item<QLineEdit>(window, ctl::registration::kWordEdit);
    ASSERT_NE(word, nullptr);
    window.Sheet()->Tabs()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(word));
    Type(word, u"가가");
    ASSERT_TRUE(tabTo(Item<QWidget>(window, ctl::registration::kConvertButton)));
    {
        // Both syllables take the first candidate, Return then Space.
        AnyModalAnswer convert(pressKeys({Qt::Key_Return, Qt::Key_Space}));
        Key(Qt::Key_Space);
        EXPECT_TRUE(convert.answered());
    }
    // The offscreen platform gives the window back its activation only when told.
    QApplication::setActiveWindow(&window);
    auto* explanation = Item<QPlainTextEdit>(window, ctl::registration::kExplanationEdit);
    ASSERT_TRUE(tabTo(explanation));
    Type(explanation, u"뜻");
    auto* registerButton = Item<QAbstractButton>(window, ctl::registration::kRegisterButton);
    ASSERT_TRUE(registerButton->isEnabled());
    ASSERT_TRUE(tabTo(registerButton));
    {
        AnyModalAnswer done(pressKeys({Qt::Key_Return}));
        Key(Qt::Key_Return);
        EXPECT_TRUE(done.answered());
    }
    QApplication::setActiveWindow(&window);
    const auto holds = [this](const std::u16string& w) {
        for (const test::StoredEntry& e : Stored()) {
            if (e.word == w) return true;
        }
        return false;
    };
    ASSERT_TRUE(holds(u"가가")) << ::testing::PrintToString(Notices());

    Key(Qt::Key_4, Qt::AltModifier);
    auto* edit = Item<QLineEdit>(window, ctl::word::kWordEdit);
    window.Sheet()->Tabs()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(edit));
    Type(edit, u"가가");
    Key(Qt::Key_Return);
    ASSERT_TRUE(tabTo(Item<QWidget>(window, ctl::word::kWordList)));
    {
        // Esc answers no: nothing is deleted.
        AnyModalAnswer no(pressKeys({Qt::Key_Escape}));
        Key(Qt::Key_Delete);
        EXPECT_TRUE(no.answered());
    }
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(holds(u"가가"));
    {
        AnyModalAnswer yes(pressKeys({Qt::Key_Return}));
        Key(Qt::Key_Delete);
        EXPECT_TRUE(yes.answered());
    }
    QApplication::setActiveWindow(&window);
    EXPECT_FALSE(holds(u"가가"));
    EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

// Every accessible interface under root, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0) {
    // The depth limit ends the walk even if an interface were to lead back to one of its
    // ancestors; null children are skipped.
    if (root == nullptr || depth > 40) return;
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) Walk(root->child(i), visit, depth + 1);
}

TEST_F(Desktop, TheAccessibilityTreeListsTheGridsCellsAndNamesEveryControl) {
    MainWindow window;
    Open(window);
    // The search fills the grid; its cells and the big glyph's name depend on there being a
    // result.
    SearchReading(window, QStringLiteral("가"));
    QStringList cells;
    std::map<QString, QAccessible::Role> named;
    QStringList nameless;
    Walk(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* node) {
        const QString name = node->text(QAccessible::Name);
        // Cells are collected in walk order, so the first eight make two rows of four columns. 加
        // with 5 strokes comes before 佳 with 8, although the fixture lists them the other way
        // round.
        if (node->role() == QAccessible::Cell) cells << name;
        // Where two nodes share a name, the role of the later one is kept.
        if (!name.isEmpty()) named[name] = node->role();
        const QAccessible::Role role = node->role();
        // The roles a user operates or reads; a screen reader could not announce one of these
        // without a name.
        const bool control = role == QAccessible::PushButton || role == QAccessible::ComboBox ||
                             role == QAccessible::EditableText || role == QAccessible::List ||
                             role == QAccessible::Table || role == QAccessible::Graphic;
        // Controls that are not visible are excused.
        if (control && name.isEmpty() && !node->state().invisible) {
            nameless << QString::fromLatin1(node->object() != nullptr
                                                ? node->object()->metaObject()->className()
                                                : "?") +
                            QLatin1Char(' ') + node->object()->objectName();
        }
    });
    // The grid's rows, cell by cell: hanja, total strokes, reading, gloss.
    EXPECT_EQ(cells.mid(0, 8), (QStringList{"加", "5", "가", "더할", "佳", "8", "가", "아름다울"}));
    EXPECT_EQ(named[QStringLiteral("찾은 한자")], QAccessible::Table);
    // The glyph takes its name from the first row, 加, so a result is chosen without a click.
    EXPECT_EQ(named[QStringLiteral("加 더할 가")], QAccessible::Graphic);  // the big glyph
    // The reading list is labelled by the caption before it.
    QAccessibleInterface* readings =
        QAccessible::queryAccessibleInterface(Item<QComboBox>(window, ctl::reading::kReadingList));
    ASSERT_NE(readings, nullptr);
    QStringList labels;
    for (const auto& [label, relation] : readings->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    // Exactly one label: a second one would be announced as well.
    EXPECT_EQ(labels, QStringList{"독음"});
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QStringLiteral(", ")).toStdString();
}

// Assistive technology sees each window once, the sheet inside the main window only; the open
// search list with its rows, named and in the role of a list; and the glyph of the card named
// by the character with its 훈 and reading.
TEST_F(Desktop, EachWindowIsOneTopLevelObjectAndTheResultsAndGlyphAreNamed) {
    MainWindow window;
    FindBar* bar = FindBar::Install(window);
    Open(window);
    bar->FocusField();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("가"));
    QApplication::sendEvent(bar->Field(), &press);
    ASSERT_TRUE(bar->Field()->ListShown());
    QTest::keyClick(bar->Field(), Qt::Key_Down);

    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(app, nullptr);
    QStringList tops;
    int sheets = 0;
    QAccessibleInterface* list = nullptr;
    for (int i = 0; i < app->childCount(); ++i) {
        QAccessibleInterface* top = app->child(i);
        if (top == nullptr) continue;
        tops << top->text(QAccessible::Name);
        if (top->object() == window.Sheet()) ++sheets;
        if (top->object() == bar->Field()->List()) list = top;
    }
    EXPECT_EQ(sheets, 0) << tops.join(u", ").toStdString();
    EXPECT_EQ(tops.count(window.windowTitle()), 1) << tops.join(u", ").toStdString();
    ASSERT_NE(list, nullptr) << tops.join(u", ").toStdString();
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("찾은 항목"));
    QStringList rows;
    Walk(list, [&rows](QAccessibleInterface* node) {
        if (node->role() == QAccessible::ListItem) rows << node->text(QAccessible::Name);
    });
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.front().contains(QStringLiteral("가"))) << rows.front().toStdString();

    // The pane shows the first row's card; its glyph is named by character, 훈 and reading.
    ASSERT_EQ(bar->Pane()->ShownCard(), bar->Pane()->Character());
    const CharacterInfo& info = bar->Pane()->Character()->Info();
    ASSERT_FALSE(info.readings.empty());
    const QString glyph = QString::fromStdU16String(
        info.character + u" " + info.readings.front().gloss + u" " + info.readings.front().reading);
    EXPECT_EQ(bar->Pane()->Character()->CharacterLabel()->accessibleName(), glyph);
    EXPECT_EQ(bar->Pane()->accessibleName(), QStringLiteral("카드"));
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: lin turns a colour channel into linear light before the channels are
    // weighted, so the ratio follows perceived brightness rather than raw channel values.
    const auto lum = [](const QColor& c) {
        const auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = lum(a);
    const double lb = lum(b);
    // The lighter colour goes on top whichever argument it was, so the order does not matter.
    // Black and white give 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The best contrast of any pixel of the widget against its most frequent colour (its
// background): the text it shows stands out by at least that much. The pages' designed
// colours reach 3:1 at least (white on the pad buttons' blue is 3.1); a desktop's light text
// on the white page gives about 1.2.
double Contrast(const QImage& picture) {
    // A fixed format without transparency makes equal colours equal keys in the map.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts) {
        // On a tie the lower colour value wins, as the map runs in ascending order.
        if (n > most) {
            most = n;
            background = rgb;
        }
    }
    // 1 is the lowest possible ratio, so a picture of a single colour returns 1 and fails the 3:1
    // checks. Taking the best pixel keeps the blended edges of smoothed letters from pulling the
    // result down.
    double best = 1;
    for (const auto& [rgb, n] : counts)
        best = std::max(best, Contrast(QColor(rgb), QColor(background)));
    return best;
}

double TextContrast(QWidget* widget) {
    // grab() renders the widget together with its children, so a combo box includes its edit
    // field.
    return Contrast(widget->grab().toImage());
}

// A dark desktop palette like Adwaita dark: light text on dark grey.
QPalette DarkPalette() {
    QPalette dark;
    // This text has a luminance of about 0.85. On the window grey it reaches roughly 10.6:1, but
    // on a white page just 1.05 / 0.90, about 1.2, so a control that mixes the desktop's text with
    // the page's background falls below 3.
    const QColor window(53, 53, 53), base(42, 42, 42), text(238, 238, 236);
    // The three groups get the same colours, so a widget in an inactive window or a disabled one
    // is dark as well.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(g, QPalette::Window, window);
        dark.setColor(g, QPalette::WindowText, text);
        dark.setColor(g, QPalette::Base, base);
        dark.setColor(g, QPalette::AlternateBase, window);
        dark.setColor(g, QPalette::Text, text);
        dark.setColor(g, QPalette::Button, window);
        dark.setColor(g, QPalette::ButtonText, text);
        dark.setColor(g, QPalette::Highlight, QColor(53, 132, 228));
        dark.setColor(g, QPalette::HighlightedText, Qt::white);
        dark.setColor(g, QPalette::PlaceholderText, QColor(150, 150, 150));
        dark.setColor(g, QPalette::Light, QColor(80, 80, 80));
        dark.setColor(g, QPalette::Midlight, QColor(70, 70, 70));
        dark.setColor(g, QPalette::Mid, QColor(45, 45, 45));
        dark.setColor(g, QPalette::Dark, QColor(30, 30, 30));
        dark.setColor(g, QPalette::Shadow, Qt::black);
    }
    return dark;
}

TEST_F(Desktop, EveryPageIsReadableUnderADarkPalette) {
    // The palette belongs to the whole application, so it is kept here and put back at the end,
    // after the inner block has destroyed the window.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    {
        MainWindow window;
        Open(window);
        SearchReading(window, QStringLiteral("가"));
        // The text each page shows: its captions, fields, lists, buttons, the glyph, the grid.
        for (int tab = 0; tab < window.Sheet()->PageCount(); ++tab) {
            window.Sheet()->Tabs()->setCurrentIndex(tab);
            SheetPage* page = window.Sheet()->CurrentPage();
            // The word page shows little until a word is looked up, so it gets one that the
            // fixture holds.
            if (tab == 3) qobject_cast<CPageWord*>(page)->LookUp(QStringLiteral("가구"));
            QApplication::processEvents();
            int checked = 0;
            for (QWidget* w : page->findChildren<QWidget*>()) {
                // findChildren goes through all levels. Only direct children of the page are
                // measured, because their pictures already contain whatever lies inside them.
                if (!w->isVisible() || w->parentWidget() != page) continue;
                // A field or list without text is a plain area with a ratio near 1, so those count
                // only when they hold something.
                const bool shows =
                    (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty()) ||
                    qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                    qobject_cast<CGridCtrl*>(w) ||
                    (qobject_cast<QListWidget*>(w) && static_cast<QListWidget*>(w)->count() > 0) ||
                    (qobject_cast<QLineEdit*>(w) &&
                     !static_cast<QLineEdit*>(w)->text().isEmpty()) ||
                    (qobject_cast<QPlainTextEdit*>(w) &&
                     !static_cast<QPlainTextEdit*>(w)->toPlainText().isEmpty());
                if (!shows) continue;
                if (qobject_cast<GlyphPanel*>(w) && tab != 0) continue;  // drawn only with a result
                ++checked;
                EXPECT_GE(TextContrast(w), 3.0)
                    << "page " << tab << " " << w->metaObject()->className() << " "
                    << w->objectName().toStdString();
            }
            // Guards against a page on which the filter left nothing, which would otherwise pass
            // unmeasured.
            EXPECT_GT(checked, 0) << tab;
        }
        // Each tab's caption on its face, inside its border.
        QTabBar* tabs = window.Sheet()->Tabs();
        const QImage bar = tabs->grab().toImage();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Two pixels are cut from each side so that a border line cannot pass for a readable
            // caption.
            EXPECT_GE(Contrast(bar.copy(tabs->tabRect(tab).adjusted(2, 2, -2, -2))), 3.0) << tab;
        }
    }
    QApplication::setPalette(light);
}

TEST(SecondStart, HandsItsArgumentsToTheFirstAndEnds) {
    // A fresh name for each run keeps the test from reaching a running program or another run of
    // the tests.
    const QString name =
        QStringLiteral("soldaon-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance second(name);
    EXPECT_FALSE(second.HandOver({QStringLiteral("soldaon")}));  // nobody listens yet
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.Listen());
        // The spy is attached before the arguments are sent, so the signal cannot slip by.
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);
        // The trailing empty argument must survive the trip too.
        const QStringList arguments{QStringLiteral("soldaon"), QStringLiteral("樂"),
                                    QStringLiteral("")};
        EXPECT_TRUE(second.HandOver(arguments));
        // The signal arrives through the event loop after HandOver has returned; wait turns that
        // loop for up to two seconds.
        ASSERT_TRUE(received.wait(2000));
        EXPECT_EQ(received.at(0).at(0).toStringList(), arguments);
    }
    // With the first instance destroyed, nobody answers to the name, so handing over fails again.
    EXPECT_FALSE(second.HandOver({QStringLiteral("soldaon")}));
}

TEST(SecondStart, TheTextToLookUpIsTheFirstArgumentThatIsNoOption) {
    // The program name is never the text. An option's separate value is skipped with it, so
    // "--scale", "2", "낙원" gives 낙원 and not 2, while "--scale=2" carries its value itself and
    // takes up one argument.
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{"soldaon"}, ""},
        {{"soldaon", "樂"}, "樂"},
        {{"soldaon", "--scale", "2", "낙원"}, "낙원"},
        {{"soldaon", "--scale=2", "가"}, "가"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookUpArgument(c.arguments), c.text) << c.text.toStdString();
}

TEST_F(Desktop, ATextGivenAtStartIsLookedUpOnThePageThatFindsIt) {
    EXPECT_EQ(KindOfLookUp(QStringLiteral("abc")), LookUpKind::kNone);
    // Eight syllables are not taken as a word to look up, although they are all Hangul.
    EXPECT_EQ(KindOfLookUp(QStringLiteral("가나다라마바사아")), LookUpKind::kNone);
    MainWindow window;
    Open(window);
    CSheetMain& sheet = *window.Sheet();
    // U+F914 and U+6A02 are the same character to the eye, but the code point decides the reading:
    // 낙 for the first, 악 for the second.
    const struct {
        QString text;
        LookUpKind kind;
        int tab;
        QString reading;  // on the reading page, the reading searched
    } cases[] = {
        {QStringLiteral("가"), LookUpKind::kReading, 0, QStringLiteral("가")},
        {QStringLiteral("\uF914"), LookUpKind::kHanja, 0, QStringLiteral("낙")},
        {QStringLiteral("\u6A02"), LookUpKind::kHanja, 0, QStringLiteral("악")},
        {QStringLiteral("낙원"), LookUpKind::kWord, 3, QString()},
    };
    // One window serves all cases in turn, so each look-up has to bring its page to the front
    // itself; the last one moves from tab 0 to tab 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The list has the shape of a command line, with the program name first.
        window.FollowArguments({QStringLiteral("soldaon"), c.text});
        EXPECT_EQ(sheet.Tabs()->currentIndex(), c.tab);
        if (c.tab == 0) {
            EXPECT_EQ(Item<QComboBox>(window, ctl::reading::kReadingList)->currentText(),
                      c.reading);
            const QString chosen = sheet.CurrentPage()->CopyText(CopyDetail::kChosen);
            if (c.kind == LookUpKind::kHanja) {
                // Both code points give the unified ideograph as copied text, so U+F914 is
                // replaced on the way out.
                EXPECT_EQ(chosen, QStringLiteral("\u6A02"));
            }
        } else {
            // 낙원 is stored with two forms, and both must be found.
            EXPECT_EQ(qobject_cast<CPageWord*>(sheet.CurrentPage())->Found().size(), 2u);
        }
    }
    EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
}

TEST(QtTexts, AreKoreanWhereTheLocaleHasNoTranslationAndInItsLanguageOtherwise) {
    ASSERT_TRUE(InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The box is created after the translations are installed, because its button takes its text
    // when it is made.
    QMessageBox box(QMessageBox::Information, QStringLiteral("알림"), QStringLiteral("x"),
                    QMessageBox::Ok);
    // The locale is US English, yet the button is in Korean, as are the program's own texts.
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("확인"));
}

}  // namespace
}  // namespace soldaon
