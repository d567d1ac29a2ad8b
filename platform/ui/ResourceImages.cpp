// SPDX-License-Identifier: MIT
#include "platform/ui/ResourceImages.h"

#include <QString>

namespace soldaon::ui {

QIcon LoadIconResource(int id) {
    const QString path = QStringLiteral(":/icons/%1").arg(id);
    QIcon icon(path);
    if (icon.availableSizes().isEmpty() && icon.pixmap(16).isNull()) return QIcon();
    return icon;
}

QImage LoadBitmapResource(int id) {
    return QImage(QStringLiteral(":/bitmaps/%1").arg(id));
}

}  // namespace soldaon::ui
