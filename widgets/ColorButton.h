// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPushButton>

// A push button that draws itself in chosen colours: a standard button frame (pushed while
// the button is down) around a face in the normal background, in the pressed background
// while the stylus is down on it, or grey RGB(128, 128, 128) while disabled; the caption
// centred in the pressed text colour while pressed, else in the normal text colour (also
// when disabled). Pressed is set when the left button goes down on the button and cleared
// when it comes up, wherever that is. Until SetColors is called the button draws with its
// palette. It is never a dialog's default button: Return in a field does not press it.
// With the keyboard focus it shows a dotted frame in its caption colour inside the face, and
// Space, Return and Enter press it.
namespace soldaon {

class ColorButton : public QPushButton {
    Q_OBJECT

  public:
    static inline const QColor kDisabledBackground{128, 128, 128};

    explicit ColorButton(const QString& caption, QWidget* parent = nullptr);

    void SetColors(const QColor& normalText, const QColor& normalBackground,
                   const QColor& pressedText, const QColor& pressedBackground);
    bool IsPressed() const { return pressed_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor normalText_, normalBackground_, pressedText_, pressedBackground_;
    bool pressed_ = false;
};

// The two colour sets of the command buttons: the search buttons "찾기" and the command
// buttons of the word pages, and the pad buttons (consonants, digits, "CLR", page buttons).
void SetSearchColors(ColorButton& button);
void SetPadColors(ColorButton& button);

}  // namespace soldaon
