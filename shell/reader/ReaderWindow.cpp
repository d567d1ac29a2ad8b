// SPDX-License-Identifier: MIT
#include "shell/reader/ReaderWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "core/app/Settings.h"
#include "core/app/UserDataFile.h"
#include "core/reading/ReadingFormats.h"
#include "core/reading/Utf8Lines.h"
#include "platform/Utf8.h"
#include "shell/FindBar.h"
#include "shell/LookupNavigator.h"
#include "shell/MainWindow.h"
#include "shell/SearchField.h"
#include "shell/picture/PicturePane.h"
#include "shell/picture/ScreenCapture.h"
#include "shell/reader/RubyTextView.h"

namespace soldaon {

namespace {

// Shows a text together with the readings of its hanja words, and a list of the distinct ones.
// Text from files, the clipboard, drops, the find field and the kept file comes together in
// SetText, which runs the reader over it and fills the view, the list and the kept file. Pictures,
// whether opened, pasted, dropped or captured from the screen, go through ReadPicture to the
// picture pane, whose textChanged signal leads back to SetText. The view holds the words, and the
// list, menu and activation code refer to them by index, so the list is rebuilt whenever words or
// readings change.
QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QToolButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

ReaderWindow::ReaderWindow(std::string keepPath, LookupNavigator* navigator, QWidget* parent)
    : QWidget(parent, Qt::Window), keepPath_(std::move(keepPath)), navigator_(navigator) {
    setWindowTitle(tr("글 읽기"));
    setAcceptDrops(true);
    auto* open = Button(tr("열기..."), this);
    auto* openPicture = Button(tr("그림 열기..."), this);
    fromScreen_ = Button(tr("화면에서 가져오기"), this);
    copyHangul_ = Button(tr("한글로 복사"), this);
    copyHangulHanja_ = Button(tr("한글(漢字)로 복사"), this);
    copyHanjaHangul_ = Button(tr("漢字(한글)로 복사"), this);
    favourites_ = Button(tr("단어를 모두 즐겨찾기에"), this);
    // Without a navigator there is nowhere to put favourites; AddFavourites checks for it as well.
    favourites_->setEnabled(navigator_ != nullptr);
    auto* buttons = new QHBoxLayout();
    for (QToolButton* b : {open, openPicture, fromScreen_, copyHangul_, copyHangulHanja_,
                           copyHanjaHangul_, favourites_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();

    view_ = new RubyTextView(this);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels({tr("한자"), tr("읽기"), tr("훈")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pictures_ = new PicturePane(this);
    // Hidden until the first picture comes; ShowPicturePane then makes room for it.
    pictures_->hide();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(pictures_);
    splitter_->addWidget(view_);
    splitter_->addWidget(list_);
    // The indices follow the order of addWidget: picture, text and list share extra width as 2 : 3
    // : 1.
    splitter_->setStretchFactor(0, 2);
    splitter_->setStretchFactor(1, 3);
    splitter_->setStretchFactor(2, 1);
    status_ = new QLabel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter_, 1);
    layout->addWidget(status_);
    // On a small or scaled screen the window, with its frame, still fits.
    const QSize room = screen()->availableGeometry().size();
    // 900 x 600, cut to 90% of the available width and 85% of the height. On 1024 x 600 the limits
    // are 921 x 510, so the window opens at 900 x 510.
    resize(QSize(900, 600).boundedTo(QSize(room.width() * 9 / 10, room.height() * 85 / 100)));

    // Esc and Ctrl+W close the window, as they close a card.
    auto* closing = new QAction(this);
    closing->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);
    connect(open, &QToolButton::clicked, this, &ReaderWindow::Open);
    connect(openPicture, &QToolButton::clicked, this, &ReaderWindow::OpenPictureFile);
    connect(fromScreen_, &QToolButton::clicked, this, &ReaderWindow::TakeFromScreen);
    connect(pictures_, &PicturePane::textChanged, this, &ReaderWindow::SetText);
    connect(pictures_, &PicturePane::failed, this, [this](const QString& message) {
        QMessageBox::warning(this, windowTitle(),
                             tr("그림의 글을 읽지 못했습니다: %1").arg(message));
    });
    connect(copyHangul_, &QToolButton::clicked, this, [this] { Copy(AsHangul); });
    connect(copyHangulHanja_, &QToolButton::clicked, this, [this] { Copy(AsHangulWithHanja); });
    connect(copyHanjaHangul_, &QToolButton::clicked, this, [this] { Copy(AsHanjaWithHangul); });
    connect(favourites_, &QToolButton::clicked, this, &ReaderWindow::AddFavourites);
    connect(view_, &RubyTextView::activated, this, &ReaderWindow::Activate);
    connect(view_, &RubyTextView::menuRequested, this, &ReaderWindow::ShowMenu);
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The row carries the index of the word's first occurrence, put there by FillList. The
        // rows are fewer than the words when words repeat, so the row number would not do.
        const int w = item->data(0, Qt::UserRole).toInt();
        view_->SetCurrent(w);
        Activate(w);
    });
}

void ReaderWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The last text read, as it was left, when no other was given before the window shows.
    std::string kept;
    // This runs at each show, so the view must still be empty: a text set before showing, or left
    // from an earlier showing, is not replaced. A kept file that is missing, empty or not valid
    // UTF-8 is passed over without a message.
    if (view_->Text().empty() && !keepPath_.empty() && ReadWholeFile(keepPath_, kept) &&
        !kept.empty() && FirstBadUtf8Line(kept) == 0) {
        const std::string path = keepPath_;
        keepPath_.clear();  // shown again, not written again
        SetText(QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size())));
        keepPath_ = path;
    }
}

ReaderWindow::~ReaderWindow() = default;

// An empty result, when there is no user data folder, switches keeping off: showEvent and SetText
// both skip the file when the path is empty.
std::string ReaderWindow::KeepFilePath() {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "/last-reading.txt";
}

// A reader given here before the first text spares Reader the loading of the dictionary. One given
// later serves from the next SetText on; the words already shown are not read again.
void ReaderWindow::UseReader(std::shared_ptr<const TextReader> reader) {
    reader_ = std::move(reader);
}

// Loads the dictionary on first need and keeps it for later calls. On failure it warns and returns
// null with reader_ still unset, so the next call tries again.
const TextReader* ReaderWindow::Reader() {
    if (reader_ == nullptr) {
        auto reader = std::make_shared<TextReader>();
        const std::optional<std::u16string> folder = ReadInstallDir();
        if (!folder || reader->Load(*folder) != TextReader::Status::kOk) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("사전을 읽을 수 없어 글을 읽지 못했습니다."));
            return nullptr;
        }
        reader_ = std::move(reader);
    }
    return reader_.get();
}

// Replaces the text shown. Without a dictionary it returns before touching anything, so the former
// text and the kept file stay as they were.
void ReaderWindow::SetText(const QString& text) {
    const TextReader* reader = Reader();
    if (reader == nullptr) return;
    std::u16string text16 = text.toStdU16String();
    // Read needs the text before it is moved into the view, and FillList needs the view to hold
    // the new words already; hence the order of these three steps.
    std::vector<ReadWord> words = reader->Read(text16);
    view_->SetText(std::move(text16), std::move(words));
    FillList();
    if (!keepPath_.empty()) WriteFileAtomically(keepPath_, text.toStdString());
    view_->setFocus();
}

bool ReaderWindow::OpenFile(const QString& path) {
    std::string bytes;
    if (!ReadWholeFile(path.toStdString(), bytes)) {
        QMessageBox::warning(this, windowTitle(), tr("%1 파일을 읽을 수 없습니다.").arg(path));
        return false;
    }
    // FirstBadUtf8Line gives the number of the offending line, or 0 when the bytes are valid. The
    // file is refused as a whole and the text shown before stays.
    if (const size_t bad = FirstBadUtf8Line(bytes); bad != 0) {
        QMessageBox::warning(this, windowTitle(),
                             tr("%1의 %2번째 줄이 UTF-8이 아닙니다. UTF-8로 저장한 글을 여세요.")
                                 .arg(path)
                                 .arg(bad));
        return false;
    }
    // A leading byte order mark belongs to the encoding and not to the text, so its three bytes
    // are taken off before the conversion.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    SetText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return true;
}

void ReaderWindow::Open() {
    const QString path = QFileDialog::getOpenFileName(this, tr("글 열기"), QString(),
                                                      tr("글 파일 (*.txt);;모든 파일 (*)"));
    if (!path.isEmpty()) OpenFile(path);
}

void ReaderWindow::ReadPicture(const QImage& picture) {
    // Clipboard or drop data that doesn't convert to an image arrives here as a null one; the pane
    // is then neither opened nor changed.
    if (picture.isNull()) return;
    if (!pictures_->isVisible()) ShowPicturePane();
    pictures_->Read(picture);
}

void ReaderWindow::ShowPicturePane() {
    // The picture comes in beside the text: the window grows for it as far as the screen
    // has room, and the word list keeps its width (squeezed, it showed no 훈).
    const QList<int> before = splitter_->sizes();
    const int text = before.value(1);
    const int list = before.value(2);
    const QRect screenRoom = screen()->availableGeometry();
    const int frame = frameGeometry().width() - width();
    // Grows by three quarters of the text's width, up to the screen's width less the frame, and
    // never shrinks. With a window of 900, a text of 675, a screen of 1920 and a frame of 10, this
    // is min(900 + 506, 1910) = 1406, a growth of 506.
    const int grown =
        std::max(width(), std::min(width() + text * 3 / 4, screenRoom.width() - frame));
    const int growth = isVisible() ? grown - width() : 0;
    if (growth > 0) {
        resize(grown, height());
        // The leftmost part of the growth may need the window to shift: the frame's right edge
        // must stay on the screen. In the same example left is 1920 - 10 - 1406 = 504, so a window
        // at x 700 moves to 504, and one at x 300 stays.
        const int left = screenRoom.right() + 1 - frame - grown;
        if (x() > left) move(std::max(screenRoom.left(), left), y());
    }
    pictures_->show();
    const int total = text + list + growth;
    if (total <= 0) return;  // not laid out yet: the stretch factors share the room
    // The list keeps its width unless that is over a third of the total; picture and text halve
    // the rest. With a list of 225 and a total of 1406, the picture gets 590, the text 591 and the
    // list 225.
    const int listWidth = std::min(list, total / 3);
    const int picture = (total - listWidth) / 2;
    splitter_->setSizes({picture, total - listWidth - picture, listWidth});
}

// True means the picture was decoded and handed to the pane. Trouble in reading its text comes
// later, through the pane's failed signal.
bool ReaderWindow::OpenPicture(const QString& path) {
    QImageReader file(path);
    file.setAutoTransform(true);  // a photo's orientation as the camera recorded it
    const QImage picture = file.read();
    if (picture.isNull()) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1을(를) 그림으로 읽을 수 없습니다: %2").arg(path, file.errorString()));
        return false;
    }
    ReadPicture(picture);
    return true;
}

void ReaderWindow::OpenPictureFile() {
    QStringList patterns;
    // The filter lists what the installed image plugins can decode, as in "*.png *.jpg"; the other
    // filter still lets any file be tried.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString path = QFileDialog::getOpenFileName(
        this, tr("그림 열기"), QString(),
        tr("그림 (%1);;모든 파일 (*)").arg(patterns.join(QLatin1Char(' '))));
    if (!path.isEmpty()) OpenPicture(path);
}

// Made on first use and kept as a child of the window, so the signals are connected once however
// often the screen is captured.
ScreenCapture* ReaderWindow::Capture() {
    if (capture_ == nullptr) {
        capture_ =
            new ScreenCapture(QDBusConnection::sessionBus(), ScreenCapture::X11Session(), this);
        connect(capture_, &ScreenCapture::picked, this, [this](const QImage& region) {
            // The windows come back before the picture is read: ShowPicturePane widens the window
            // only while it is visible.
            ShowHidden();
            ReadPicture(region);
        });
        connect(capture_, &ScreenCapture::cancelled, this, &ReaderWindow::ShowHidden);
        connect(capture_, &ScreenCapture::failed, this, [this](const QString& message) {
            ShowHidden();
            QMessageBox::information(this, windowTitle(), message);
        });
    }
    return capture_;
}

void ReaderWindow::TakeFromScreen() {
    if (Capture()->Busy()) return;
    // The program's own windows step aside for the still of the screen.
    hidden_.clear();
    // Only windows visible now are noted, so ShowHidden doesn't bring up ones that were hidden
    // before the capture.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) hidden_ << w;
    for (QWidget* w : hidden_) w->hide();
    // The wait of 300 ms gives the window system time to take the windows off the screen; without
    // it they could still be in the still.
    QTimer::singleShot(300, capture_, &ScreenCapture::Start);
}

// Ends each capture, whichever way it went. raise and activateWindow come last, so that the reader
// is in front of the other windows just shown again.
void ReaderWindow::ShowHidden() {
    for (QWidget* w : hidden_)
        if (w != nullptr) w->show();
    hidden_.clear();
    raise();
    activateWindow();
}

void ReaderWindow::FillList() {
    list_->clear();
    const std::vector<ReadWord>& words = view_->Words();
    std::set<std::pair<std::u16string, std::u16string>> seen;
    QList<QTreeWidgetItem*> items;
    size_t guessed = 0;
    for (size_t w = 0; w < words.size(); ++w) {
        const ReadWord& word = words[w];
        // Counted before duplicates are dropped, so repeats count too: one guessed word standing
        // three times in the text adds 3 words, 1 distinct and 3 guessed to the status line.
        if (word.Guessed()) ++guessed;
        // The same word with another reading gets a row of its own, since the pair is what must be
        // new.
        if (!seen.insert({word.unified, word.reading}).second) continue;
        auto* item = new QTreeWidgetItem(
            {FromU16(word.form), FromU16(word.reading),
             reader_ ? FromU16(reader_->Glosses(word.unified, word.reading)) : QString()});
        item->setData(0, Qt::UserRole, static_cast<int>(w));
        items << item;
    }
    list_->addTopLevelItems(items);
    status_->setText(tr("한자 단어 %1개 (서로 다른 것 %2개), 글자로 읽은 것 %3개")
                         .arg(words.size())
                         .arg(items.size())
                         .arg(guessed));
}

// The index comes from the view, a list row or the menu; one outside the current words is ignored.
// A single character is announced by its unified form alone, a longer word by its form as written
// and its reading.
void ReaderWindow::Activate(int w) {
    if (w < 0 || w >= static_cast<int>(view_->Words().size())) return;
    const ReadWord& word = view_->Words()[static_cast<size_t>(w)];
    if (word.unified.size() == 1) {
        emit characterActivated(FromU16(word.unified));
    } else {
        emit wordActivated(FromU16(word.form), FromU16(word.reading));
    }
}

void ReaderWindow::ChooseReading(int w, const std::u16string& reading) {
    const std::vector<ReadWord>& words = view_->Words();
    if (w < 0 || w >= static_cast<int>(words.size())) return;
    // Copied, because SetReading changes word w in the first round of the loop, and the later
    // words must still be compared with its old reading.
    const std::u16string form = words[static_cast<size_t>(w)].unified;
    const std::u16string old = words[static_cast<size_t>(w)].reading;
    // The choice holds from this word to the end of the text. If the word stands at 2, 5 and 9
    // with one reading, choosing at 5 changes 5 and 9 and leaves 2; had 9 been given another
    // reading before, it would be left too.
    for (size_t k = static_cast<size_t>(w); k < words.size(); ++k) {
        if (words[k].unified != form || words[k].reading != old) continue;
        view_->SetReading(k, reading);
    }
    // A new reading can split or join rows and change the glosses, so the list is built anew.
    FillList();
}

// w must be the index of a word in the view, as it is used without a check. The actions keep w and
// the reading by value and run while exec waits for the menu to close.
void ReaderWindow::ShowMenu(int w, const QPoint& globalPos) {
    const ReadWord& word = view_->Words()[static_cast<size_t>(w)];
    QMenu menu(this);
    for (const std::u16string& other : word.others) {
        QAction* action = menu.addAction(tr("%1(으)로 읽기").arg(FromU16(other)));
        connect(action, &QAction::triggered, this, [this, w, other] { ChooseReading(w, other); });
    }
    if (!word.others.empty()) menu.addSeparator();
    QAction* card = menu.addAction(word.unified.size() == 1 ? tr("글자 카드") : tr("단어 카드"));
    connect(card, &QAction::triggered, this, [this, w] { Activate(w); });
    menu.exec(globalPos);
}

// The three copy buttons differ only in the format function passed in. It gets the words as they
// stand in the view, so readings chosen from the menu go into the copy.
void ReaderWindow::Copy(std::u16string (*format)(std::u16string_view,
                                                 const std::vector<ReadWord>&)) {
    QApplication::clipboard()->setText(FromU16(format(view_->Text(), view_->Words())));
}

void ReaderWindow::AddFavourites() {
    if (navigator_ == nullptr) return;
    std::set<std::pair<std::u16string, std::u16string>> seen;
    for (const ReadWord& word : view_->Words()) {
        // Words without a reading are left out, and each pair of word and reading is taken once.
        if (word.reading.empty() || !seen.insert({word.unified, word.reading}).second) continue;
        const Lookup lookup = word.unified.size() == 1
                                  ? Lookup{Lookup::Kind::kHanja, word.unified, {}}
                                  : Lookup{Lookup::Kind::kWord, word.form, word.reading};
        // ToggleFavourite would take out a word that is already a favourite, so it is asked first.
        // This also covers a character with two readings: both pairs pass the test above but make
        // the same lookup, as it holds no reading.
        if (!navigator_->IsFavourite(lookup)) navigator_->ToggleFavourite(lookup);
    }
}

void ReaderWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        // An image wins over text when the clipboard offers both, as in a drop. With neither, the
        // paste does nothing and the shown text stays.
        if (mime != nullptr && mime->hasImage()) {
            ReadPicture(qvariant_cast<QImage>(mime->imageData()));
            return;
        }
        const QString text = QApplication::clipboard()->text();
        if (!text.isEmpty()) SetText(text);
        return;
    }
    if (event->matches(QKeySequence::Open)) {
        Open();
        return;
    }

    QWidget::keyPressEvent(event);
}

void ReaderWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls() || mime->hasText() || mime->hasImage()) event->acceptProposedAction();
}

void ReaderWindow::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    // Tried in this order: image data, the first URL if it is a local file, then plain text. A
    // dragged web link fails the second test and is taken as text where the drag offers any.
    // Further files in the same drop are not opened.
    if (mime->hasImage()) {
        ReadPicture(qvariant_cast<QImage>(mime->imageData()));
    } else if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().front().isLocalFile()) {
        const QString path = mime->urls().front().toLocalFile();
        // An empty format means that no image plugin recognises the file, so it is opened as text;
        // OpenFile then refuses it if it isn't UTF-8.
        if (!QImageReader::imageFormat(path).isEmpty()) {
            OpenPicture(path);
        } else {
            OpenFile(path);
        }
    } else if (mime->hasText()) {
        SetText(mime->text());
    }
    event->acceptProposedAction();
}

// For the arguments "--read notes.txt" this returns "notes.txt". It returns a null string when the
// option is absent or is the last argument.
QString ReaderWindow::ReadArgument(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--read"));
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// Finds the reader among the window's children or makes it, so a main window has one reader and
// its signals are connected once. The main window owns it. The bar is the context of both
// connections, so they end with it and the captured reference isn't used afterwards.
ReaderWindow* ReaderWindow::Of(MainWindow& window, FindBar& bar) {
    auto* reader = window.findChild<ReaderWindow*>();
    if (reader == nullptr) {
        reader = new ReaderWindow(KeepFilePath(), bar.Navigator(), &window);
        connect(
            reader, &ReaderWindow::wordActivated, &bar,
            [&bar](const QString& form, const QString& word) {
                bar.Open(Lookup{Lookup::Kind::kWord, form.toStdU16String(), word.toStdU16String()});
            });
        connect(reader, &ReaderWindow::characterActivated, &bar, [&bar](const QString& c) {
            bar.Open(Lookup{Lookup::Kind::kHanja, c.toStdU16String(), {}});
        });
    }
    return reader;
}

void ReaderWindow::Install(MainWindow& window, FindBar& bar) {
    QAction* action = window.AddAction(MainWindow::Menu::kView, tr("글 읽기(&R)..."),
                                       QKeySequence(Qt::CTRL | Qt::Key_R));
    // The reader is looked up when the action runs, not at installation, so its window isn't built
    // until someone asks for it.
    connect(action, &QAction::triggered, &window, [&window, &bar] {
        ReaderWindow* reader = Of(window, bar);
        reader->show();
        reader->raise();
        reader->activateWindow();
    });
    // The find field's "글 읽기로 열기": the text pasted there, read here.
    connect(bar.Field(), &SearchField::readAsked, &window, [&window, &bar](const QString& text) {
        ReaderWindow* reader = Of(window, bar);
        // The text is set before the window shows; showEvent then finds the view filled and
        // doesn't load the kept text over it.
        reader->SetText(text);
        reader->show();
        reader->raise();
        reader->activateWindow();
    });
}

}  // namespace soldaon
