// SPDX-License-Identifier: MIT
#include "shell/HandwritingPad.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <memory>

#include "core/handwriting/HandwritingRecognizer.h"
#include "core/user/LookupHistory.h"
#include "shell/FindBar.h"
#include "shell/InkCanvas.h"
#include "shell/LookupData.h"
#include "shell/MainWindow.h"
#include "shell/RecognitionWorker.h"

namespace soldaon {

// The pad stays on the interface's thread, while the worker lives on thread_. Each change of the
// ink goes from the canvas to Ask, as a numbered request to the worker, and back through
// recognized to Show, which fills the list. The worker is made without a parent because Qt does
// not move an object that has one to another thread; it is deleted when the thread finishes.
HandwritingPad::HandwritingPad(const std::string& modelPath, QWidget* parent)
    : QWidget(parent, Qt::Window),
      canvas_(new InkCanvas(this)),
      candidates_(new QListWidget(this)),
      status_(new QLabel(this)),
      undo_(new QPushButton(tr("획 지우기"), this)),
      clear_(new QPushButton(tr("모두 지우기"), this)),
      worker_(new RecognitionWorker(modelPath)) {
    // Lets queued connections carry an Ink.
    qRegisterMetaType<soldaon::Ink>();
    setWindowTitle(tr("필기 인식"));

    // Candidates in one row of large characters, best first.
    QFont big = candidates_->font();
    // A font set in points reports a pixel size of -1, so each kind is enlarged in its own unit,
    // both by 1.8: 15 pixels become 27.
    if (big.pixelSize() > 0) {
        big.setPixelSize(big.pixelSize() * 9 / 5);
    } else {
        big.setPointSizeF(big.pointSizeF() * 1.8);
    }
    candidates_->setFont(big);
    candidates_->setViewMode(QListView::IconMode);
    candidates_->setFlow(QListView::LeftToRight);
    candidates_->setWrapping(true);
    candidates_->setMovement(QListView::Static);
    candidates_->setResizeMode(QListView::Adjust);
    candidates_->setUniformItemSizes(true);
    candidates_->setSelectionMode(QAbstractItemView::SingleSelection);
    // One and a half line heights per square cell. A line height of 30 gives cells of 45, and the
    // list is then 94 high plus its frame, enough for two rows.
    const int cell = QFontMetrics(big).height() * 3 / 2;
    candidates_->setGridSize(QSize(cell, cell));
    candidates_->setFixedHeight(cell * 2 + 2 * candidates_->frameWidth() + 4);
    candidates_->setAccessibleName(tr("후보 한자"));
    status_->setAlignment(Qt::AlignCenter);

    undo_->setShortcut(QKeySequence::Undo);
    undo_->setToolTip(
        tr("마지막 획을 지웁니다 (%1)").arg(QKeySequence(QKeySequence::Undo).toString()));
    clear_->setShortcut(QKeySequence(Qt::Key_Delete));
    clear_->setToolTip(tr("그린 것을 모두 지웁니다 (Delete)"));
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(undo_);
    buttons->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(canvas_, 1);
    layout->addLayout(buttons);
    layout->addWidget(candidates_);

    connect(undo_, &QPushButton::clicked, canvas_, &InkCanvas::UndoStroke);
    connect(clear_, &QPushButton::clicked, canvas_, &InkCanvas::Clear);
    connect(canvas_, &InkCanvas::inkChanged, this, &HandwritingPad::Ask);
    connect(candidates_, &QListWidget::itemClicked, this, &HandwritingPad::Choose);
    connect(candidates_, &QListWidget::itemActivated, this, &HandwritingPad::Choose);

    // The move and the connections come before the start, so no answer can be missed. The worker's
    // signals are emitted on its thread and reach the pad through the event loop, so the slots may
    // touch widgets.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &RecognitionWorker::recognized, this, &HandwritingPad::Show);
    connect(worker_, &RecognitionWorker::opened, this, [this](bool ok) {
        if (!ok) {
            status_->setText(tr("필기 인식 모형이 없어 후보를 찾을 수 없습니다"));
            // The disabled canvas also tells Show to leave this message in place.
            canvas_->setEnabled(false);
        }
    });
    thread_.setObjectName(QStringLiteral("handwriting"));
    thread_.start();
    // Queued, so that Open runs on the worker's thread. Queued calls arrive in order, so it comes
    // before any Recognize that Ask posts later.
    QMetaObject::invokeMethod(worker_, &RecognitionWorker::Open, Qt::QueuedConnection);
    status_->setText(tr("한자를 그리면 후보가 나옵니다"));
}

// quit ends the thread's event loop and wait blocks until the running call has returned, since a
// QThread must not be destroyed while it runs.
HandwritingPad::~HandwritingPad() {
    thread_.quit();
    thread_.wait();
}

// Joins the distinct "gloss reading" pairs of a character's records. Trimming removes the space
// left when one half is empty, and text that is not exactly one code point gives an empty string.
QString HandwritingPad::Describe(const CharacterTable& table, const QString& character) {
    const std::u32string code = character.toStdU32String();
    if (code.size() != 1) return {};
    QStringList readings;
    for (const HanjaRecord* record : table.RecordsOf(code[0])) {
        const QString reading = (QString::fromStdU16String(record->gloss) + QLatin1Char(' ') +
                                 QString::fromStdU16String(record->reading))
                                    .trimmed();
        if (!reading.isEmpty() && !readings.contains(reading)) readings << reading;
    }
    return readings.join(QStringLiteral(", "));
}

// The pad is made at the first use and found again among the window's children afterwards, so the
// recognizer's model is not opened before it is wanted. The action keeps a reference to bar, which
// must therefore live as long as the action can be triggered.
void HandwritingPad::Install(MainWindow& window, FindBar& bar) {
    QAction* action = window.AddAction(MainWindow::Menu::kEdit, tr("필기 인식(&H)..."),
                                       QKeySequence(Qt::CTRL | Qt::Key_D));
    QObject::connect(action, &QAction::triggered, &window, [&window, &bar] {
        auto* pad = window.findChild<HandwritingPad*>();
        if (pad == nullptr) {
            pad = new HandwritingPad(HandwritingRecognizer::DefaultModel().string(), &window);
            // The describer shares ownership of its data, which lives as long as the function
            // stored in the pad.
            pad->SetDescriber([data = std::make_shared<LookupData>()](const QString& c) {
                return Describe(data->Table(), c);
            });
            connect(pad, &HandwritingPad::candidateChosen, &bar, [&bar](const QString& c) {
                bar.Open(Lookup{Lookup::Kind::kHanja, c.toStdU16String(), {}});
            });
        }
        pad->show();
        pad->raise();
        pad->activateWindow();
    });
}

QStringList HandwritingPad::Candidates() const {
    QStringList list;
    for (int i = 0; i < candidates_->count(); ++i) list << candidates_->item(i)->text();
    return list;
}

// Every change of the ink takes a new number, removals included, so an answer to earlier ink can
// be told from the current one.
void HandwritingPad::Ask(const Ink& ink) {
    const quint64 request = ++asked_;
    undo_->setEnabled(!ink.strokes.empty());
    clear_->setEnabled(!ink.strokes.empty());
    if (ink.strokes.empty()) {
        // Nothing drawn: nothing to ask; any answer on its way is stale.
        worker_->MarkLatest(request);
        Show(request, {});
        return;
    }
    // Called directly instead of queued, so the newest number is known to the worker even while
    // older requests wait in its queue.
    worker_->MarkLatest(request);
    // The lambda holds a copy of the ink, because the user may go on drawing before the worker
    // gets to it.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, request, ink] { worker->Recognize(request, ink, kCandidates); },
        Qt::QueuedConnection);
}

void HandwritingPad::Show(quint64 request, const QStringList& candidates) {
    // If request 3 is answered after request 4 was asked, the answer is dropped and the list waits
    // for 4.
    if (request != asked_) return;
    answered_ = request;
    candidates_->clear();
    for (const QString& c : candidates) {
        // Giving the list as parent adds the item to it, and the list's clear deletes it.
        auto* item = new QListWidgetItem(c, candidates_);
        item->setTextAlignment(Qt::AlignCenter);
        const QString meaning = describer_ ? describer_(c) : QString();
        item->setToolTip(meaning.isEmpty() ? tr("%1 열기").arg(c)
                                           : tr("%1 %2 (눌러서 열기)").arg(c, meaning));
        if (!meaning.isEmpty()) item->setData(Qt::AccessibleDescriptionRole, meaning);
    }
    // Skipped when the model could not be opened, so the message set then is not overwritten.
    if (canvas_->isEnabled()) {
        status_->setText(canvas_->ink().strokes.empty()
                             ? tr("한자를 그리면 후보가 나옵니다")
                             : tr("%1획").arg(canvas_->ink().strokes.size()));
    }
    emit candidatesChanged();
}

void HandwritingPad::Choose(QListWidgetItem* item) {
    if (item != nullptr) emit candidateChosen(item->text());
}

}  // namespace soldaon
