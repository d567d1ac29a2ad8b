// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <string>
#include <vector>

#include "core/reading/TextReading.h"

// A text as written, in lines that wrap with the view, each hanja word with its reading set
// above it in a smaller size (ruby). Readings read by a single character are drawn in another
// colour. The current word is marked; the arrows move it from word to word (Left and Right in
// the text's order, Up and Down to the nearest word of the line above or below), Enter or a
// click activates it, a right click asks for its menu.
//
// The whole text is laid out at each width (one pass over it with the advances of its
// characters measured once each), and only the lines in view are painted, so that a text of
// hundreds of thousands of characters opens, scrolls and resizes at once.
namespace soldaon {

class RubyTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit RubyTextView(QWidget* parent = nullptr);

    void SetText(std::u16string text, std::vector<ReadWord> words);
    const std::u16string& Text() const { return text_; }
    const std::vector<ReadWord>& Words() const { return words_; }
    // Gives word w another reading (which may change its width, so the text is laid out again).
    void SetReading(size_t w, const std::u16string& reading);

    // The current word, or -1 when the text has none.
    int Current() const { return current_; }
    void SetCurrent(int w);
    // Where word w is drawn, in the viewport's coordinates (empty for no such word).
    QRect WordRect(int w) const;
    // The word drawn at a point of the viewport, or -1.
    int WordAt(const QPoint& point) const;
    int LineCount() const { return static_cast<int>(lines_.size()); }

  signals:
    void activated(int word);
    void menuRequested(int word, const QPoint& globalPos);
    void currentChanged(int word);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void NameCurrent();
    struct Line {
        size_t start = 0;  // text offsets [start, end)
        size_t end = 0;
        size_t firstBox = 0;  // boxes_ from here on are this line's (until the next line's)
    };
    struct Box {
        size_t word = 0;
        qreal x = 0;
        qreal width = 0;
        int line = 0;
    };

    void Layout();
    void UpdateFonts();
    qreal Advance(char32_t c);
    qreal WordWidth(const ReadWord& word);
    void EnsureVisible(int w);
    int LineAtY(int y) const;
    int Top() const;

    std::u16string text_;
    std::vector<ReadWord> words_;
    std::vector<Line> lines_;
    std::vector<Box> boxes_;
    std::vector<int> boxOfWord_;
    int current_ = -1;
    QFont textFont_;
    QFont rubyFont_;
    int rubyHeight_ = 0;
    int textHeight_ = 0;
    int textAscent_ = 0;
    int rubyAscent_ = 0;
    int lineHeight_ = 1;
    int margin_ = 8;
    int laidOutWidth_ = -1;
    QHash<char32_t, qreal> advances_;
    QColor guessColour_{0xB0, 0x50, 0x10};
};

}  // namespace soldaon
