#include "platform/ui/DialogPage.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>

#include "platform/ui/DialogUnits.h"
#include "platform/ui/ResourceImages.h"

namespace soldaon::ui {

namespace {

QString ToQ(const char16_t* text) {
    return QString::fromUtf16(text);
}

QStringList Items(const ControlSpec& spec) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(spec.items.size()));
    for (const char16_t* item : spec.items) items.append(ToQ(item));
    if (spec.style & style::kSorted) std::sort(items.begin(), items.end());
    return items;
}

// The height of a combo box's selection field: the template's height is that of the box
// with its list dropped down, the field itself is one text line high.
constexpr int kComboFieldDlu = 12;

}  // namespace

DialogPage::DialogPage(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QWidget(parent), template_(dialogTemplate) {
    QFont font(ToQ(template_.fontFace));
    font.setPixelSize(PointsToPixels(template_.fontPoints));
    setFont(font);
}

QSize DialogPage::sizeHint() const {
    return DluSizeToPixels(template_.w, template_.h);
}

void DialogPage::Build(const ControlFactory& factory) {
    if (built_) return;
    built_ = true;
    for (const ControlSpec& spec : template_.controls) {
        QWidget* control = factory ? factory(spec, this) : nullptr;
        if (control == nullptr) control = MakeStandardControl(spec);
        QRect place = DluToPixels(spec.x, spec.y, spec.w, spec.h);
        if (spec.kind == ControlKind::kComboBox) {
            place.setHeight(std::min(place.height(), DluToPixelsY(kComboFieldDlu)));
        }
        control->setGeometry(place);
        if (spec.id != kNoId) {
            control->setObjectName(QStringLiteral("item%1").arg(spec.id));
            items_[spec.id] = control;
        }
        control->show();
    }
}

QWidget* DialogPage::Item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

QWidget* DialogPage::MakeStandardControl(const ControlSpec& spec) {
    const QString caption = ToQ(spec.caption);
    const bool border = spec.style & style::kBorder;
    switch (spec.kind) {
        case ControlKind::kStatic: {
            auto* label = new QLabel(caption, this);
            label->setAlignment((spec.style & style::kCentre) ? Qt::AlignCenter
                                                              : Qt::AlignLeft | Qt::AlignTop);
            if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
            return label;
        }
        case ControlKind::kIcon: {
            auto* label = new QLabel(this);
            const QRect place = DluToPixels(spec.x, spec.y, spec.w, spec.h);
            const int side = std::min(place.width(), place.height());
            label->setPixmap(LoadIconResource(spec.iconId).pixmap(side, side));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::kEdit: {
            if (spec.style & style::kMultiLine) {
                auto* edit = new QPlainTextEdit(caption, this);
                edit->setReadOnly(spec.style & style::kReadOnly);
                edit->setVerticalScrollBarPolicy((spec.style & style::kVScroll)
                                                     ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setFrameStyle(border ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
                return edit;
            }
            auto* edit = new QLineEdit(caption, this);
            edit->setReadOnly(spec.style & style::kReadOnly);
            edit->setFrame(border);
            return edit;
        }
        case ControlKind::kComboBox: {
            auto* combo = new QComboBox(this);
            combo->setEditable(spec.style & style::kDropDown);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(Items(spec));
            return combo;
        }
        case ControlKind::kListBox: {
            auto* list = new QListWidget(this);
            list->addItems(Items(spec));
            list->setSortingEnabled(spec.style & style::kSorted);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setFrameStyle(border ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
            return list;
        }
        case ControlKind::kScrollBar:
            return new QScrollBar(Qt::Vertical, this);
        case ControlKind::kPushButton:
            return new QPushButton(caption, this);
        case ControlKind::kGrid: {
            auto* frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            return frame;
        }
    }
    return new QWidget(this);
}

}  // namespace soldaon::ui
