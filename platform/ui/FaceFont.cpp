// SPDX-License-Identifier: MIT
#include "platform/ui/FaceFont.h"

#include <QStringList>

namespace soldaon::ui {

// Builds a font for a face name, preferring the substitute families registered with Qt when there
// are any.
QFont FaceFont(const QString& face) {
    QFont font(face);
    if (const QStringList mapped = QFont::substitutes(face); !mapped.isEmpty()) {
        font.setFamilies(mapped);
    }
    return font;
}

}  // namespace soldaon::ui
