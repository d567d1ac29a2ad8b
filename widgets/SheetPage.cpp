// SPDX-License-Identifier: MIT
#include "widgets/SheetPage.h"

#include <QApplication>
#include <QClipboard>
#include <QStyle>

#include "core/hanja/UnifiedIdeograph.h"
#include "resources/DialogTemplates.h"
#include "widgets/ShellControls.h"

namespace soldaon {

namespace {

// A page whose template is missing (a programming error) gets an empty one, not a crash.
const ui::DialogTemplate& TemplateOrEmpty(int templateId) {
    static const ui::DialogTemplate kEmpty{0, u"", 139, 146, u"Tahoma", 9, {}};
    const ui::DialogTemplate* t = ui::FindDialogTemplate(templateId);
    return t != nullptr ? *t : kEmpty;
}

}  // namespace

SheetPage::SheetPage(int templateId, QWidget* parent)
    : ui::DialogPage(TemplateOrEmpty(templateId), parent) {
    setAutoFillBackground(true);
    // The light standard palette, not the desktop's: the page's white and the colours its
    // controls are given need the dark text they were chosen with.
    QPalette p = style()->standardPalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Qt::white);
        p.setColor(group, QPalette::Base, Qt::white);
    }
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::black);
    }
    setPalette(p);
}

QString SheetPage::CopyText(CopyDetail) const {
    return QString();
}

bool SheetPage::Copy(CopyDetail detail) const {
    const QString text = CopyText(detail);
    if (text.isEmpty()) return false;
    QApplication::clipboard()->setText(
        QString::fromStdU16String(UnifiedIdeographs(text.toStdU16String())));
    return true;
}

QString SheetPage::Caption() const {
    return QString::fromUtf16(Template().caption);
}

void SheetPage::Create() {
    if (IsBuilt()) return;
    Build(MakeShellControl);
    Initialize();
}

void SheetPage::LoseActive() {
    Deactivate();
    emit deactivated();
}

}  // namespace soldaon
