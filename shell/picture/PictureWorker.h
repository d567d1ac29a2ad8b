// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "core/ocr/PictureReader.h"

// Reading pictures away from the window's thread. The worker lives in a thread of its own and
// owns the picture reader, whose models it loads at the first request and keeps; requests
// arrive as queued calls of Read, answers leave as the read signal, and progress as progressed
// after each line. Cancel, called from any thread, stops the request being read after its
// current line.
namespace soldaon {

class PictureWorker : public QObject {
    Q_OBJECT

  public:
    PictureWorker() = default;

    void Cancel() { cancelled_.store(true); }

  public slots:
    void Read(quint64 request, const QImage& image);

  signals:
    void progressed(quint64 request, int lines, int total);
    // text is null when the reading failed or was cancelled; error then says why (empty
    // when cancelled).
    void read(quint64 request, std::shared_ptr<const soldaon::PictureText> text,
              const QString& error);

  private:
    PictureReader reader_;
    std::atomic<bool> cancelled_{false};
};

// The grey picture the reader takes, made from any image Qt reads.
GreyImage ToGreyImage(const QImage& image);

}  // namespace soldaon

Q_DECLARE_METATYPE(std::shared_ptr<const soldaon::PictureText>)
