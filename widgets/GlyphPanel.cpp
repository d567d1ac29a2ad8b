#include "widgets/GlyphPanel.h"

#include <QPainter>

namespace soldaon {

GlyphPanel::GlyphPanel(QWidget* parent) : QAbstractButton(parent) {}

void GlyphPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    emit drawItem(&painter);
}

}  // namespace soldaon
