// SPDX-License-Identifier: MIT
#include "shell/SelectionPopup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/Settings.h"
#include "core/hanja/HanjaCodes.h"
#include "core/reading/TextReading.h"
#include "shell/FindBar.h"
#include "shell/MainWindow.h"

namespace soldaon {

namespace {

// Watches the clipboard and shows a small window beside the pointer with a button for each hanja
// word it can read there. A clipboard signal passes through OnSelection, which drops what should
// not pop up, to ShowFor, which reads the text and builds the buttons; a click closes the window
// and emits chosen, which Install connects to the find bar. The toggle gates the clipboard path
// and loads the reader when it is switched on.
constexpr int kMostRows = 12;
constexpr int kMostCharacters = 400;  // a longer selection is a text to read, not to look up

}  // namespace

SelectionPopup::SelectionPopup(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      toggle_(new QAction(this)),
      rows_(new QVBoxLayout(this)),
      reader_(std::make_unique<TextReader>()) {
    setAccessibleName(QStringLiteral("선택한 글자 바로 찾기"));
    rows_->setContentsMargins(4, 4, 4, 4);
    rows_->setSpacing(2);
    QClipboard* clipboard = QApplication::clipboard();
    const bool selection = clipboard->supportsSelection();
    toggle_->setText(selection ? QStringLiteral("선택한 글자 바로 찾기")
                               : QStringLiteral("선택한 글자 바로 찾기 (복사한 글자만)"));
    toggle_->setCheckable(true);
    toggle_->setChecked(false);
    if (!selection) {
        toggle_->setToolTip(
            QStringLiteral("이 데스크톱은 선택한 글자를 알려 주지 않아 복사한 글자만 찾습니다"));
    }
    // The reader loads as the pop-up is turned on, so that the first selection shows at once.
    connect(toggle_, &QAction::toggled, this, [this](bool on) {
        if (on) Load();
    });
    connect(clipboard, &QClipboard::selectionChanged, this, [this] { OnSelection(true); });
    connect(clipboard, &QClipboard::dataChanged, this, [this] { OnSelection(false); });
}

SelectionPopup::~SelectionPopup() = default;

SelectionPopup* SelectionPopup::Install(MainWindow& window, FindBar& bar) {
    auto* popup = new SelectionPopup(&window);
    QMenu* view = window.MenuOf(MainWindow::Menu::kView);
    view->addSeparator();
    view->addAction(popup->ToggleAction());
    // The bar is held by reference and must live as long as the pop-up can emit. The lookup is
    // opened before the window is raised.
    connect(popup, &SelectionPopup::chosen, &window, [&window, &bar](const Lookup& lookup) {
        bar.Open(lookup);
        window.BringToFront();
    });
    return popup;
}

bool SelectionPopup::Load() {
    // Only success is remembered. After a failure, with no install folder or a reader that did not
    // load, the next call tries again, which is why ShowFor calls this too.
    if (loaded_) return true;
    const std::optional<std::u16string> dir = ReadInstallDir();
    loaded_ = dir && reader_->Load(*dir) == TextReader::Status::kOk;
    return loaded_;
}

bool SelectionPopup::Enabled() const {
    return toggle_->isChecked();
}

void SelectionPopup::OnSelection(bool selection) {
    if (!Enabled()) return;
    // What this program selects or copies itself is looked up in its own windows.
    if (QApplication::activeWindow() != nullptr && QApplication::activeWindow() != this) return;
    const QString text =
        QApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    // A repeated signal for the same text leaves the open rows alone. Once the pop-up is closed,
    // the same text may open it again.
    if (text == last_ && isVisible()) return;
    last_ = text;
    ShowFor(text);
}

bool SelectionPopup::ShowFor(const QString& text) {
    // A longer text is cut, not refused: the first 400 UTF-16 units are read and the rest is
    // ignored.
    const std::u16string text16 = text.left(kMostCharacters).toStdU16String();
    const std::u32string points = CodePoints(text16);
    // Text without hanja ends here, before the dictionaries are loaded and before the old rows are
    // touched.
    if (std::none_of(points.begin(), points.end(), IsHanjaCode)) return false;
    if (!Load()) return false;
    // takeAt hands over the layout item, and deleting that does not delete its button, so both go.
    // A button left behind would still be a child of the pop-up and turn up in Rows.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int shown = 0;
    for (const ReadWord& word : reader_->Read(text16)) {
        // Words without a reading get no row and do not count towards the twelve.
        if (word.reading.empty() || shown >= kMostRows) continue;
        const std::u16string glosses = reader_->Glosses(word.unified, word.reading);
        QString row = QString::fromStdU16String(word.unified + u' ' + word.reading);
        if (!glosses.empty()) row += QStringLiteral(" — ") + QString::fromStdU16String(glosses);
        auto* button = new QPushButton(row, this);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
        const Lookup lookup = word.unified.size() == 1
                                  ? Lookup{Lookup::Kind::kHanja, word.unified, u""}
                                  : Lookup{Lookup::Kind::kWord, word.unified, word.reading};
        // The lookup is captured by value, since the loop's own copy is gone by the time of a
        // click. The pop-up closes before the signal, so that it is out of the way when the main
        // window comes to the front.
        connect(button, &QPushButton::clicked, this, [this, lookup] {
            close();
            emit chosen(lookup);
        });
        rows_->addWidget(button);
        ++shown;
    }
    if (shown == 0) return false;
    // The size must be settled before the position, because the limits below use width() and
    // height().
    adjustSize();
    // Beside the pointer, inside its screen.
    QPoint at = QCursor::pos() + QPoint(12, 16);
    // On a screen whose right edge is 1919, a pop-up 300 wide asked for at x 1812 moves back to
    // 1619; the bottom edge works alike. With no screen under the pointer the position stays as it
    // is.
    if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect room = screen->availableGeometry();
        at.setX(std::min(at.x(), room.right() - width()));
        at.setY(std::min(at.y(), room.bottom() - height()));
    }
    move(at);
    show();
    return true;
}

QStringList SelectionPopup::Rows() const {
    QStringList rows;
    for (const QPushButton* button : findChildren<QPushButton*>()) rows << button->text();
    return rows;
}

void SelectionPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opened clear of the pointer, the pop-up stays until the pointer has entered it and left again.
void SelectionPopup::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    close();
}

}  // namespace soldaon
