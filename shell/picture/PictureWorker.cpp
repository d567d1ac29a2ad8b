// SPDX-License-Identifier: MIT
#include "shell/picture/PictureWorker.h"

#include <QPainter>
#include <cstring>
#include <string>

namespace soldaon {

GreyImage ToGreyImage(const QImage& image) {
    GreyImage grey;
    if (image.isNull()) return grey;
    // Transparent pixels of a screenshot or a sticker are paper, not ink.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // Pixel for pixel: a still of a scaled screen carries its scale (devicePixelRatio),
        // and drawn at a point it would shrink to its size in points.
        QPainter painter(&flat);
        painter.drawImage(flat.rect(), image, image.rect());
    }
    const QImage g = flat.convertToFormat(QImage::Format_Grayscale8);
    grey.width = g.width();
    grey.height = g.height();
    grey.pixels.resize(static_cast<size_t>(grey.width) * static_cast<size_t>(grey.height));
    for (int y = 0; y < grey.height; ++y)
        std::memcpy(grey.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(grey.width),
                    g.constScanLine(y), static_cast<size_t>(grey.width));
    return grey;
}

void PictureWorker::Read(quint64 request, const QImage& image) {
    cancelled_.store(false);
    std::string error;
    if (!reader_.IsOpen() && !reader_.Open(PictureReader::DefaultModels(), &error)) {
        emit read(request, nullptr, QString::fromStdString(error));
        return;
    }
    auto text = std::make_shared<PictureText>();
    const bool ok = reader_.Read(ToGreyImage(image), text.get(), &error, [&](int lines, int total) {
        emit progressed(request, lines, total);
        return !cancelled_.load();
    });
    if (!ok) {
        emit read(request, nullptr, cancelled_.load() ? QString() : QString::fromStdString(error));
        return;
    }
    emit read(request, std::move(text), QString());
}

}  // namespace soldaon
