// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>

class QPainter;

// An owner-drawn button: the panel of a hanja page that shows the chosen character large, and
// every other button that its page draws. It draws nothing itself; each paint asks its owner
// through drawItem, synchronously, with a painter on the panel whose font is the panel's.
// Its caption is never shown. Repainting it (update) is how a page has it redrawn. It takes
// the keyboard focus, shown as a dotted frame inside the owner's drawing. Assistive
// technology sees a picture named by the panel's accessible name, which the owner sets to
// what the panel shows.
namespace soldaon {

class GlyphPanel : public QAbstractButton {
    Q_OBJECT

  public:
    explicit GlyphPanel(QWidget* parent = nullptr);

  signals:
    void drawItem(QPainter* painter);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace soldaon
