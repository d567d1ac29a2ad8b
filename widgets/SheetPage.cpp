#include "widgets/SheetPage.h"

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
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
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
