// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

namespace soldaon::ui {

// The font of a face named by a page or a dialog template. A face that is mapped to other
// families (QFont::insertSubstitutions) is asked for by those families directly: the glyphs
// are the same, and the font database does not first search for a face that is not
// installed, which costs it a fallback list for every script drawn. Any other face is asked
// for by its name.
QFont FaceFont(const QString& face);

}  // namespace soldaon::ui
