// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "core/reading/TextReading.h"

class QLabel;
class QSplitter;
class QTreeWidget;
class QToolButton;

// The reading window: a text with the Hangul reading of each hanja word above it
// (RubyTextView), and beside it the list of the text's distinct words with their readings and
// 훈. A text comes by Ctrl+V, by dropping text or a .txt file, by 열기, or from SetText (the
// program's --read FILE). Clicking a word, or Enter on it, asks for its card: wordActivated for
// a word of the dictionary, characterActivated for a single character. A right click offers
// the word's other readings; the one chosen stands for that form for the rest of the text.
// A picture (그림 열기, a pasted or dropped image, or 화면에서 가져오기) is read by PicturePane and
// shown beside the text; its corrections read the text again. The buttons copy the whole text as
// 한글, 한글(漢字) or 漢字(한글), and add every word of the list to the favourites. The last text
// read is kept in the user's data folder (last-reading.txt) and shown again at the next start.
//
// The window reads the dictionaries of InstallDir the first time it reads a text (TextReader).
namespace soldaon {

class FindBar;
class LookupNavigator;
class PicturePane;
class MainWindow;
class RubyTextView;
class ScreenCapture;

class ReaderWindow : public QWidget {
    Q_OBJECT

  public:
    // keepPath: where the last text is kept (empty: nowhere). navigator: the favourites (may
    // be null: the button is then disabled).
    ReaderWindow(std::string keepPath, LookupNavigator* navigator, QWidget* parent = nullptr);
    ~ReaderWindow() override;

    // Adds 보기 → 글 읽기 (Ctrl+R) to the window, whose cards open through bar; returns nothing,
    // the reading window is made the first time it is asked for, owned by window.
    static void Install(MainWindow& window, FindBar& bar);
    // The reading window of window, made if need be.
    static ReaderWindow* Of(MainWindow& window, FindBar& bar);
    // The file a start's arguments name with --read, or an empty string.
    static QString ReadArgument(const QStringList& arguments);
    // The default place of the last text: last-reading.txt in the user's data folder.
    static std::string KeepFilePath();

    // Reads text and shows it; remembers it as the last text.
    void SetText(const QString& text);
    // Reads a UTF-8 text file; false (and a message) when it cannot be read or is no UTF-8.
    bool OpenFile(const QString& path);
    // Reads the text of a picture (PicturePane) and shows the picture beside the text.
    void ReadPicture(const QImage& picture);
    // Reads an image file; false (and a message) when Qt cannot read it as a picture.
    bool OpenPicture(const QString& path);
    PicturePane* Pictures() const { return pictures_; }
    QToolButton* FromScreenButton() const { return fromScreen_; }
    // "화면에서 가져오기"'s capture, made at first use.
    ScreenCapture* Capture();
    // Uses a reader made elsewhere (tests), instead of loading the dictionaries of InstallDir.
    void UseReader(std::shared_ptr<const TextReader> reader);

    RubyTextView* View() const { return view_; }
    QTreeWidget* WordList() const { return list_; }
    QToolButton* CopyHangulButton() const { return copyHangul_; }
    QToolButton* CopyHangulHanjaButton() const { return copyHangulHanja_; }
    QToolButton* CopyHanjaHangulButton() const { return copyHanjaHangul_; }
    QToolButton* FavouritesButton() const { return favourites_; }
    // Chooses another reading for word w and every later word of its form.
    void ChooseReading(int w, const std::u16string& reading);

  signals:
    // form: the hanja as written; word: its reading.
    void wordActivated(const QString& form, const QString& word);
    void characterActivated(const QString& character);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    const TextReader* Reader();
    void Activate(int w);
    void ShowMenu(int w, const QPoint& globalPos);
    void FillList();
    void Copy(std::u16string (*format)(std::u16string_view, const std::vector<ReadWord>&));
    void AddFavourites();
    void Open();
    void OpenPictureFile();
    void TakeFromScreen();
    void ShowHidden();
    void ShowPicturePane();

    std::string keepPath_;
    LookupNavigator* navigator_;
    std::shared_ptr<const TextReader> reader_;
    RubyTextView* view_;
    QSplitter* splitter_;
    PicturePane* pictures_;
    QTreeWidget* list_;
    QLabel* status_;
    QToolButton* copyHangul_;
    QToolButton* copyHangulHanja_;
    QToolButton* copyHanjaHangul_;
    QToolButton* favourites_;
    QToolButton* fromScreen_;
    ScreenCapture* capture_ = nullptr;
    QList<QPointer<QWidget>> hidden_;  // the windows stepped aside for a capture
};

}  // namespace soldaon
