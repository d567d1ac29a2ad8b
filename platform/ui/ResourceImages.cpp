// SPDX-License-Identifier: MIT
#include "platform/ui/ResourceImages.h"

#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace soldaon::ui {

QIcon LoadIconResource(int id) {
    // Decoded once per program. The format is named: left to guess it from the bytes, Qt
    // loads every image plugin first to ask each one, which is most of an icon's cost.
    static QHash<int, QIcon> loaded;
    if (const auto found = loaded.constFind(id); found != loaded.constEnd()) return *found;
    QImageReader reader(QStringLiteral(":/icons/%1").arg(id), "png");
    const QImage image = reader.read();
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    loaded.insert(id, icon);
    return icon;
}

QImage LoadBitmapResource(int id) {
    return QImage(QStringLiteral(":/bitmaps/%1").arg(id));
}

}  // namespace soldaon::ui
