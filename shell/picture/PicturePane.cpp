// SPDX-License-Identifier: MIT
#include "shell/picture/PicturePane.h"

#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/handwriting/HandwritingRecognizer.h"
#include "core/hanja/HanjaCodes.h"
#include "shell/HandwritingPad.h"
#include "shell/InkCanvas.h"
#include "shell/LookupData.h"
#include "shell/picture/PictureView.h"
#include "shell/picture/PictureWorker.h"

namespace soldaon {
namespace {

// Has pictures read on a worker thread and turns the answer, then each correction, into one
// changed text. Read numbers each request and queues it; Done takes only the answer that bears the
// latest number. A box activated in the view opens a menu whose choices, like the pad's, end in
// Correct. The pane and the view share one PictureText that is not altered in place: Correct puts
// a changed copy in its stead and hands it to the view.
QString FromU32(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PicturePane::PicturePane(QWidget* parent)
    : QWidget(parent),
      worker_(new PictureWorker),
      view_(new PictureView(this)),
      hint_(new QLabel(this)),
      padModel_(HandwritingRecognizer::DefaultModel().string()) {
    // Answers cross from the worker's thread as queued signals, and Qt must know the type to carry
    // it in one.
    qRegisterMetaType<std::shared_ptr<const PictureText>>();
    // The worker has no parent, because Qt refuses to move a child object to another thread; so it
    // is deleted when the thread finishes.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &PictureWorker::read, this, &PicturePane::Done);
    connect(worker_, &PictureWorker::progressed, this,
            [this](quint64 request, int lines, int total) {
                if (request != request_ || !progress_) return;
                progress_->setMaximum(total);
                progress_->setValue(lines);
            });
    connect(view_, &PictureView::glyphActivated, this, &PicturePane::ShowCorrections);
    thread_.start();

    hint_->setWordWrap(true);
    hint_->setText(tr("네모를 누르면 그 한자를 고칠 수 있습니다."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addWidget(hint_);
}

PicturePane::~PicturePane() {
    // Cancel makes a reading stop after its current line, quit ends the event loop after it, and
    // wait holds the destructor until then: a QThread must not be destroyed while it runs.
    worker_->Cancel();
    thread_.quit();
    thread_.wait();
}

void PicturePane::Read(const QImage& image) {
    if (reading_) worker_->Cancel();
    picture_ = image;
    text_.reset();
    padGlyph_ = {-1, -1};
    view_->SetPicture(picture_, nullptr);
    reading_ = true;
    // If picture 1 is still being read when picture 2 comes, request_ is 2, and the progress and
    // answer of 1 are ignored.
    const quint64 request = ++request_;
    if (!progress_) {
        progress_ =
            new QProgressDialog(tr("그림의 글을 읽고 있습니다..."), tr("그만두기"), 0, 0, this);
        progress_->setWindowTitle(tr("그림 읽기"));
        progress_->setMinimumDuration(400);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        // Called directly on this thread: a queued call would wait in the worker's event loop
        // until Read had returned.
        connect(progress_, &QProgressDialog::canceled, this, [this] { worker_->Cancel(); });
    }
    // A range of 0 to 0 shows a busy bar until the first progress gives the number of lines.
    progress_->setMaximum(0);
    progress_->setValue(0);
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, request, image] { worker->Read(request, image); },
        Qt::QueuedConnection);
}

void PicturePane::Done(quint64 request, std::shared_ptr<const PictureText> text,
                       const QString& error) {
    if (request != request_) return;
    reading_ = false;
    if (progress_) {
        progress_->reset();
        progress_->hide();  // it does not close itself (autoClose is off, to survive cancels)
    }
    // No text and no error means the reading was cancelled, which is not reported as a failure.
    if (!text) {
        if (!error.isEmpty()) emit failed(error);
        return;
    }
    text_ = std::move(text);
    view_->SetPicture(picture_, text_);
    emit textChanged(FromU32(text_->Text()));
}

void PicturePane::Correct(int line, int glyph, char32_t c) {
    if (!text_ || line < 0 || line >= static_cast<int>(text_->lines.size())) return;
    if (glyph < 0 ||
        glyph >= static_cast<int>(text_->lines[static_cast<size_t>(line)].glyphs.size()))
        return;
    // Works on a copy, since the view and callers of Text may still hold the old one.
    auto corrected = std::make_shared<PictureText>(*text_);
    PictureGlyph& g =
        corrected->lines[static_cast<size_t>(line)].glyphs[static_cast<size_t>(glyph)];
    if (g.character == c) return;
    // The character read before stays among the choices, so that a slip can be undone.
    g.alternatives.erase(std::remove(g.alternatives.begin(), g.alternatives.end(), c),
                         g.alternatives.end());
    // For A with choices B, C: choosing B leaves B with A, C; choosing A again gives A with B, C.
    g.alternatives.insert(g.alternatives.begin(), g.character);
    g.character = c;
    g.hanja = IsHanjaCode(c);
    text_ = std::move(corrected);
    view_->UpdateText(text_);
    emit textChanged(FromU32(text_->Text()));
}

void PicturePane::ShowCorrections(int line, int glyph, const QPoint& globalPos) {
    if (!text_) return;
    const PictureGlyph& g =
        text_->lines[static_cast<size_t>(line)].glyphs[static_cast<size_t>(glyph)];
    QMenu menu(this);
    menu.setAccessibleName(tr("%1 고치기").arg(FromU32(std::u32string(1, g.character))));
    for (char32_t c : g.alternatives) {
        if (!IsHanjaCode(c) && !IsHangulSyllable(c)) continue;
        QAction* action = menu.addAction(tr("%1(으)로 고치기").arg(FromU32(std::u32string(1, c))));
        connect(action, &QAction::triggered, this,
                [this, line, glyph, c] { Correct(line, glyph, c); });
    }
    if (!menu.isEmpty()) menu.addSeparator();
    QAction* draw = menu.addAction(tr("손으로 쓰기..."));
    connect(draw, &QAction::triggered, this, [this, line, glyph] { Handwrite(line, glyph); });
    QAction* type = menu.addAction(tr("직접 입력..."));
    // g is captured by value: text_ may be replaced while the menu or the dialog runs its event
    // loop.
    connect(type, &QAction::triggered, this, [this, line, glyph, g] {
        bool ok = false;
        const QString typed =
            QInputDialog::getText(this, tr("한자 고치기"), tr("이 자리의 글자:"), QLineEdit::Normal,
                                  FromU32(std::u32string(1, g.character)), &ok);
        const std::u32string chars = typed.trimmed().toStdU32String();
        if (ok && chars.size() == 1) Correct(line, glyph, chars.front());
    });
    menu.exec(globalPos);
}

void PicturePane::Handwrite(int line, int glyph) {
    if (!text_ || line < 0 || line >= static_cast<int>(text_->lines.size())) return;
    const PictureLine& l = text_->lines[static_cast<size_t>(line)];
    if (glyph < 0 || glyph >= static_cast<int>(l.glyphs.size())) return;
    if (pad_ == nullptr) {
        pad_ = new HandwritingPad(padModel_, this);
        pad_->SetDescriber([data = std::make_shared<LookupData>()](const QString& c) {
            return HandwritingPad::Describe(data->Table(), c);
        });
        connect(pad_, &HandwritingPad::candidateChosen, this, [this](const QString& chosen) {
            const std::u32string c = chosen.toStdU32String();
            const auto [atLine, atGlyph] = padGlyph_;
            // Read resets the place too, so a character chosen after a new picture came is
            // dropped. atLine and atGlyph are copies and outlast the reset below, which lets one
            // opening give at most one correction.
            if (c.size() != 1 || atLine < 0) return;
            padGlyph_ = {-1, -1};
            pad_->close();
            Correct(atLine, atGlyph, c.front());
            window()->activateWindow();
            view_->setFocus();
        });
    }
    padGlyph_ = {line, glyph};
    pad_->Canvas()->Clear();
    const QString was = FromU32(std::u32string(1, l.glyphs[static_cast<size_t>(glyph)].character));
    pad_->setWindowTitle(tr("필기 인식: %1 고치기").arg(was));
    // Beside the picture and whole on the screen (a window manager may put it anywhere,
    // its candidates below the screen's edge).
    const QRect room = screen()->availableGeometry();
    const QSize size =
        pad_->sizeHint().boundedTo(room.size() * 0.8).expandedTo(pad_->minimumSizeHint());
    const int frame = 40;  // room for the window manager's frame, which is not known yet
    QPoint at = view_->mapToGlobal(QPoint(view_->width(), 0));
    // The pad starts at the view's top right corner and is pushed back inside: with room from 0 to
    // 1919 and a pad 600 wide, x is at most 1919 - 600 - 40 = 1279. The max keeps the upper bound
    // from falling below the lower, which std::clamp does not allow.
    at.setX(std::clamp(at.x(), room.left(),
                       std::max(room.left(), room.right() - size.width() - frame)));
    at.setY(std::clamp(at.y(), room.top(),
                       std::max(room.top(), room.bottom() - size.height() - frame)));
    pad_->resize(size);
    pad_->move(at);
    pad_->show();
    pad_->raise();
    pad_->activateWindow();
}

}  // namespace soldaon
