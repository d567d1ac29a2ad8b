// SPDX-License-Identifier: MIT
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

#include "platform/ui/DeviceComboStyle.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/FaceFont.h"
#include "platform/ui/ResourceImages.h"

namespace soldaon::ui {

namespace {

// Turns a dialog template into a page of Qt widgets. The constructor sets the font; Build then
// walks the controls in template order, takes each from the factory or else from
// MakeStandardControl, places it, files it in items_ and ties a label to the control after it.
// Item answers from that map, so it finds nothing until Build has run. The template's point size
// drives both the font and the conversion to pixels, which keeps text and places in scale.
QString ToQ(const char16_t* text) {
    return QString::fromUtf16(text);
}

QStringList Items(const ControlSpec& desc) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(desc.items.size()));
    for (const char16_t* item : desc.items) items.append(ToQ(item));
    // QString's operator< compares character codes, not by locale, so "Z" sorts before "a".
    if (desc.style & style::kSorted) std::sort(items.begin(), items.end());
    return items;
}

// The height of a combo box's selection field: the template's height is that of the box
// with its list dropped down, the field itself is one text line high.
constexpr int kComboFieldDlu = 12;
// The pixels a dropped list's item takes beyond its text line.
constexpr int kListItemPadding = 2;

}  // namespace

DialogPage::DialogPage(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QWidget(parent), template_(dialogTemplate) {
    QFont font = FaceFont(ToQ(template_.fontFace));
    // A pixel size keeps the text independent of the screen's resolution: 9 points give (9 * 96 +
    // 36) / 72 = 12 pixels.
    font.setPixelSize(PointsToPixels(template_.fontPoints));
    setFont(font);
}

QSize DialogPage::sizeHint() const {
    return DluSizeToPixels(template_.w, template_.h, BaseUnitsFor(template_.fontPoints));
}

void DialogPage::Build(const ControlFactory& factory) {
    if (built_) return;
    // Set before the loop, so a factory that calls Build again returns at once instead of making
    // the controls twice.
    built_ = true;
    const BaseUnits units = BaseUnitsFor(template_.fontPoints);
    QLabel* label = nullptr;  // a static just made, which names the control after it
    for (const ControlSpec& desc : template_.controls) {
        // The places below are relative to the page, so a factory has to create its widget with
        // this page as the parent.
        QWidget* control = factory ? factory(desc, this) : nullptr;
        if (control == nullptr) control = MakeStandardControl(desc);
        QRect place = DluToPixels(desc.x, desc.y, desc.w, desc.h, units);
        if (desc.kind == ControlKind::kComboBox) {
            // Taken before the height is cut down to the field, because the list's length is
            // worked out from the full height.
            const int dropped = place.height();
            place.setHeight(std::min(place.height(), DluToPixelsY(kComboFieldDlu, units)));
            // The dropped list reaches as far down as the template's height.
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                const int itemHeight = combo->fontMetrics().height() + kListItemPadding;
                // At 9 points, a height of 60 units is 105 pixels and the field 21; with 16 pixel
                // items, 84 / 16 shows 5 rows. The lower bound of 1 covers a template height no
                // larger than the field.
                combo->setMaxVisibleItems(std::max(1, (dropped - place.height()) / itemHeight));
            }
        }
        control->setGeometry(place);
        if (desc.id != kNoId) {
            control->setObjectName(QStringLiteral("item%1").arg(desc.id));
            // If an id occurs twice, the later control replaces the earlier one in the map.
            items_[desc.id] = control;
        }
        // Qt leaves a child hidden when it is added to a parent already on screen, so each control
        // is shown explicitly.
        control->show();
        // A static names the field that follows it, as a dialog's label does: the keyboard's
        // mnemonic goes to the field, and assistive technology reads the label as its name.
        if (label != nullptr && desc.kind != ControlKind::kStatic &&
            desc.kind != ControlKind::kIcon) {
            label->setBuddy(control);
            if (control->accessibleName().isEmpty()) control->setAccessibleName(label->text());
            auto* combo = qobject_cast<QComboBox*>(control);
            // In an editable combo box the inner line edit is what receives the typing, so it
            // needs the name as well.
            if (combo != nullptr && combo->lineEdit() != nullptr) {
                combo->lineEdit()->setAccessibleName(label->text());
            }
        }
        // A label lasts for one step only: after a static, an icon and an edit field in that
        // order, the edit field gets no label.
        label = desc.kind == ControlKind::kStatic ? qobject_cast<QLabel*>(control) : nullptr;
    }
}

QWidget* DialogPage::Item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

QWidget* DialogPage::MakeStandardControl(const ControlSpec& desc) {
    const QString caption = ToQ(desc.caption);
    const bool border = desc.style & style::kBorder;
    switch (desc.kind) {
        case ControlKind::kStatic: {
            auto* label = new QLabel(caption, this);
            label->setAlignment((desc.style & style::kCentre) ? Qt::AlignCenter
                                                              : Qt::AlignLeft | Qt::AlignTop);
            if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
            return label;
        }
        case ControlKind::kIcon: {
            auto* label = new QLabel(this);
            const QRect place =
                DluToPixels(desc.x, desc.y, desc.w, desc.h, BaseUnitsFor(template_.fontPoints));
            const int side = std::min(place.width(), place.height());
            label->setPixmap(LoadIconResource(desc.iconId).pixmap(side, side));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::kEdit: {
            if (desc.style & style::kMultiLine) {
                auto* edit = new QPlainTextEdit(caption, this);
                edit->setReadOnly(desc.style & style::kReadOnly);
                // Tab and Shift+Tab move on to the next control, as in any dialog: a field
                // that typed tabs would keep the keyboard to itself. (Ctrl+Tab is the sheet's
                // next page; the dictionaries' texts need no tab character.)
                edit->setTabChangesFocus(true);
                edit->setVerticalScrollBarPolicy((desc.style & style::kVScroll)
                                                     ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setFrameStyle(border ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
                return edit;
            }
            auto* edit = new QLineEdit(caption, this);
            edit->setReadOnly(desc.style & style::kReadOnly);
            edit->setFrame(border);
            return edit;
        }
        case ControlKind::kComboBox: {
            auto* combo = new QComboBox(this);
            if (QStyle* narrow = DeviceComboStyle::Instance()) combo->setStyle(narrow);
            combo->setEditable(desc.style & style::kDropDown);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(Items(desc));
            return combo;
        }
        case ControlKind::kListBox: {
            auto* list = new QListWidget(this);
            list->addItems(Items(desc));
            list->setSortingEnabled(desc.style & style::kSorted);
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
