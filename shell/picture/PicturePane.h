// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <memory>
#include <string>

#include "core/ocr/PictureReader.h"

class QLabel;
class QProgressDialog;

// The picture beside the reading window's text: reads a picture on a worker thread (the
// window never waits; a progress window with 그만두기 shows when it takes longer than a
// moment), shows it with a box around every hanja read, and lets each be corrected from the
// other characters seen there, by drawing it on the handwriting pad, or by typing. Every reading
// and every correction gives the whole text again (textChanged), so the reading follows at once.
//
// Owns the worker's thread and stops it when destroyed, and the pad, made at its first use.
namespace soldaon {

class HandwritingPad;
class PictureView;
class PictureWorker;

class PicturePane : public QWidget {
    Q_OBJECT

  public:
    explicit PicturePane(QWidget* parent = nullptr);
    ~PicturePane() override;

    // Reads image; a reading under way is cancelled first.
    void Read(const QImage& image);
    bool IsReading() const { return reading_; }
    PictureView* View() const { return view_; }
    std::shared_ptr<const PictureText> Text() const { return text_; }
    // Puts c in place of glyph g of line l.
    void Correct(int line, int glyph, char32_t c);
    // Opens the handwriting pad for glyph g of line l; the character chosen there replaces it.
    void Handwrite(int line, int glyph);
    // The pad (null before its first use).
    HandwritingPad* Pad() const { return pad_; }
    // The handwriting model the pad opens (the installed one unless set before the first use).
    void UseHandwritingModel(std::string path) { padModel_ = std::move(path); }

  signals:
    void textChanged(const QString& text);
    void failed(const QString& message);

  private:
    void Done(quint64 request, std::shared_ptr<const PictureText> text, const QString& error);
    void ShowCorrections(int line, int glyph, const QPoint& globalPos);

    QThread thread_;
    PictureWorker* worker_;
    PictureView* view_;
    QLabel* hint_;
    QPointer<QProgressDialog> progress_;
    QImage picture_;
    std::shared_ptr<const PictureText> text_;
    HandwritingPad* pad_ = nullptr;
    std::string padModel_;
    QPair<int, int> padGlyph_{-1, -1};  // the glyph the pad is open for
    quint64 request_ = 0;
    bool reading_ = false;
};

}  // namespace soldaon
