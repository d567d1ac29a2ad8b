// SPDX-License-Identifier: MIT
#include "shell/reader/RubyTextView.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace soldaon {

namespace {

// The length is passed along because a string_view need not end in a zero; fromUtf16 copies the
// characters, so the result may outlive the view.
QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr qreal kWordGap = 2;  // room on either side of a word, so readings never touch

}  // namespace

// No text is laid out here: Layout first runs from SetText, a resize or a font change. UpdateFonts
// has to come before any of them, since it gives the line height that Layout and LineAtY use.
RubyTextView::RubyTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateFonts();
}

// Derives both fonts and the line metrics from the widget's font, then drops what was measured
// with the old ones. It does not lay the text out itself; the caller follows with Layout.
void RubyTextView::UpdateFonts() {
    // The widget's font may be sized in points or in pixels.
    auto scaled = [this](qreal factor) {
        QFont f = font();
        // pointSizeF is -1 for a font sized in pixels. A 10 point font gives 15 points for the
        // text and 8.5 for the readings; a 16 pixel font gives 24 and 14 pixels, rounded and never
        // below 1.
        if (f.pointSizeF() > 0) {
            f.setPointSizeF(f.pointSizeF() * factor);
        } else {
            f.setPixelSize(std::max(1, qRound(f.pixelSize() * factor)));
        }
        return f;
    };
    textFont_ = scaled(1.5);
    rubyFont_ = scaled(0.85);
    const QFontMetrics text(textFont_);
    const QFontMetrics ruby(rubyFont_);
    textHeight_ = text.height();
    textAscent_ = text.ascent();
    rubyHeight_ = ruby.height();
    rubyAscent_ = ruby.ascent();
    // Each line has the same height, the reading row above the text row, so that a line's place
    // follows from its number by multiplication alone and the reverse by division.
    lineHeight_ = rubyHeight_ + textHeight_ + text.leading() + 4;
    // The cached advances belong to the old text font, and a width of -1 makes the next Layout run
    // even if the viewport has not changed.
    advances_.clear();
    laidOutWidth_ = -1;
}

void RubyTextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        UpdateFonts();
        Layout();
    }
    QAbstractScrollArea::changeEvent(event);
}

// The words must be in the order of their start offsets and must not overlap: Layout and
// paintEvent walk text and words side by side and never go back. The first word becomes current,
// and currentChanged is sent even when there is none (-1).
void RubyTextView::SetText(std::u16string text, std::vector<ReadWord> words) {
    text_ = std::move(text);
    words_ = std::move(words);
    current_ = words_.empty() ? -1 : 0;
    laidOutWidth_ = -1;
    Layout();
    // This follows Layout, which sets the scroll range of the new text.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    NameCurrent();
    emit currentChanged(current_);
}

void RubyTextView::NameCurrent() {
    // A screen reader reads the word the arrows reach: the view is named by it, form and
    // reading ("大韓民國 대한민국"), and says so when the name changes.
    if (current_ < 0) {
        setAccessibleName(tr("읽을 글"));
    } else {
        const ReadWord& word = words_[static_cast<size_t>(current_)];
        setAccessibleName(QString::fromStdU16String(word.form + u' ' + word.reading));
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void RubyTextView::SetReading(size_t w, const std::u16string& reading) {
    if (w >= words_.size()) return;
    // The old reading becomes one of the others, the chosen one leaves them.
    ReadWord& word = words_[w];
    // The old reading takes the chosen one's place in the list, so the order of the rest is kept.
    // If the chosen reading is not in the list, the list stays as it is and the old reading is not
    // kept in it.
    std::replace(word.others.begin(), word.others.end(), reading, word.reading);
    word.reading = reading;
    laidOutWidth_ = -1;
    Layout();
    viewport()->update();
    // The accessible name contains the reading, so it goes stale when the current word's reading
    // changes.
    if (static_cast<int>(w) == current_) NameCurrent();
}

// Measures a character once per text font and then answers from the cache. Layout and paintEvent
// both add up these same advances, which keeps the painted text in line with the laid out boxes.
qreal RubyTextView::Advance(char32_t c) {
    const auto found = advances_.constFind(c);
    if (found != advances_.constEnd()) return *found;
    const QFontMetricsF metrics(textFont_);
    const qreal advance = metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    advances_.insert(c, advance);
    return advance;
}

qreal RubyTextView::WordWidth(const ReadWord& word) {
    qreal form = 0;
    for (char16_t c : word.form) {
        if (c < 0xDC00 || c > 0xDFFF) form += Advance(c);
    }
    const QFontMetricsF ruby(rubyFont_);
    // The wider of form and reading decides the cell. With a form 40 wide and a reading 47 wide
    // the cell is 47 + 4 = 51, and both are centred in it when painted.
    return std::max(form, ruby.horizontalAdvance(FromU16(word.reading))) + 2 * kWordGap;
}

// Breaks the text into lines in one pass, placing a box for each word it meets. The x of a box is
// counted from the left margin and its line from the start of the text, so scrolling needs no new
// layout.
void RubyTextView::Layout() {
    const int width = std::max(1, viewport()->width() - 2 * margin_);
    // Callers that change the text, a reading or the font set laidOutWidth_ to -1 first; otherwise
    // an unchanged width returns here with the old lines.
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    lines_.clear();
    boxes_.clear();
    boxOfWord_.assign(words_.size(), -1);
    Line line;
    qreal x = 0;
    size_t w = 0;
    // Ends the line at offset at and starts the next one there. firstBox is the number of boxes so
    // far, so a line without words has the same firstBox as the line after it.
    auto breakLine = [&](size_t at) {
        line.end = at;
        lines_.push_back(line);
        line = Line();
        line.start = at;
        line.firstBox = boxes_.size();
        x = 0;
    };
    for (size_t p = 0; p < text_.size();) {
        if (w < words_.size() && words_[w].start == p) {
            const qreal advance = WordWidth(words_[w]);
            // A word moves to the next line whole. The test x > 0 lets a word wider than the view
            // stand alone on its line instead of breaking again and again.
            if (x > 0 && x + advance > width) breakLine(p);
            boxOfWord_[w] = static_cast<int>(boxes_.size());
            boxes_.push_back({w, x, advance, static_cast<int>(lines_.size())});
            x += advance;
            p += words_[w].length;
            ++w;
            continue;
        }
        const char16_t c = text_[p];
        // The line break belongs to the line it ends, so a text ending in one has an empty last
        // line.
        if (c == u'\n') {
            breakLine(p + 1);
            ++p;
            continue;
        }
        size_t length = 1;
        char32_t code = c;
        // A surrogate pair is joined into one code point, so that it is measured once and never
        // split between lines: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000.
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < text_.size()) {
            code = 0x10000 + ((c - 0xD800u) << 10) + (text_[p + 1] - 0xDC00u);
            length = 2;
        }
        // A carriage return takes no room and paintEvent leaves it out, so CR LF line ends look
        // the same as plain LF.
        const qreal advance = c == u'\r' ? 0 : Advance(code);
        // A space that does not fit hangs over the right edge, so that it does not open the next
        // line; the character or word after it then breaks.
        if (x > 0 && x + advance > width && c != u' ') breakLine(p);
        x += advance;
        p += length;
    }
    // The last line is closed even when nothing is on it, so an empty text still has one line.
    line.end = text_.size();
    lines_.push_back(line);
    // The lines are complete before the range is set, because a scroll bar that appears or goes
    // can resize the viewport and call Layout again. Ten lines of 40 with margins of 8 in a view
    // 300 high give a range of 0 to 116.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(lines_.size()) * lineHeight_ +
                                                     2 * margin_ - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(lineHeight_);
}

void RubyTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Layout();
    verticalScrollBar()->setPageStep(viewport()->height());
}

// The y of the first line in the viewport; it goes negative as the view scrolls down.
int RubyTextView::Top() const {
    return margin_ - verticalScrollBar()->value();
}

int RubyTextView::LineAtY(int y) const {
    const int line = (y - Top()) / lineHeight_;
    return y < Top() || line >= static_cast<int>(lines_.size()) ? -1 : line;
}

// Paints the lines that the exposed area touches, following the offsets and boxes Layout left.
// Plain characters gather into runs, and each word is drawn in its own cell between them.
void RubyTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = std::max(0, (area.top() - Top()) / lineHeight_);
    const int last =
        std::min(static_cast<int>(lines_.size()) - 1, (area.bottom() - Top()) / lineHeight_);
    const QColor textColour = palette().color(QPalette::Text);
    const QColor rubyColour = palette().color(QPalette::PlaceholderText);
    for (int l = first; l <= last; ++l) {
        const Line& line = lines_[static_cast<size_t>(l)];
        const int top = Top() + l * lineHeight_;
        const int baseline = top + rubyHeight_ + textAscent_;
        const size_t boxesEnd = l + 1 < static_cast<int>(lines_.size())
                                    ? lines_[static_cast<size_t>(l) + 1].firstBox
                                    : boxes_.size();
        size_t b = line.firstBox;
        qreal x = 0;
        QString run;
        qreal runX = 0;
        // Draws the plain characters gathered so far. The font and pen are set each time because
        // drawing a word changes both.
        auto flush = [&] {
            if (run.isEmpty()) return;
            painter.setFont(textFont_);
            painter.setPen(textColour);
            painter.drawText(QPointF(margin_ + runX, baseline), run);
            run.clear();
        };
        for (size_t p = line.start; p < line.end;) {
            if (b < boxesEnd && words_[boxes_[b].word].start == p) {
                // The run before a word has to be drawn first, since the text after the word
                // starts from the edge of its cell and not from the end of the run.
                flush();
                const Box& box = boxes_[b];
                const ReadWord& word = words_[box.word];
                const QRectF cell(margin_ + box.x, top, box.width, lineHeight_);
                // With the focus the current word gets the highlight colours; without it only a
                // paler background, and its text keeps the usual colours.
                if (static_cast<int>(box.word) == current_) {
                    painter.fillRect(cell, palette().color(hasFocus() ? QPalette::Highlight
                                                                      : QPalette::Midlight));
                }
                const bool current = static_cast<int>(box.word) == current_ && hasFocus();
                painter.setFont(rubyFont_);
                painter.setPen(current          ? palette().color(QPalette::HighlightedText)
                               : word.Guessed() ? guessColour_
                                                : rubyColour);
                painter.drawText(QRectF(cell.x(), top, cell.width(), rubyHeight_),
                                 Qt::AlignHCenter | Qt::AlignBottom, FromU16(word.reading));
                painter.setFont(textFont_);
                painter.setPen(current ? palette().color(QPalette::HighlightedText) : textColour);
                painter.drawText(QRectF(cell.x(), top + rubyHeight_, cell.width(), textHeight_),
                                 Qt::AlignHCenter | Qt::AlignTop, FromU16(word.form));
                x = box.x + box.width;
                p += word.length;
                ++b;
                continue;
            }
            const char16_t c = text_[p];
            size_t length = 1;
            char32_t code = c;
            if (c >= 0xD800 && c <= 0xDBFF && p + 1 < line.end) {
                code = 0x10000 + ((c - 0xD800u) << 10) + (text_[p + 1] - 0xDC00u);
                length = 2;
            }
            if (c != u'\n' && c != u'\r') {
                if (run.isEmpty()) runX = x;
                run += FromU16(std::u16string_view(text_).substr(p, length));
                x += Advance(code);
            }
            p += length;
        }
        flush();
    }
}

QRect RubyTextView::WordRect(int w) const {
    if (w < 0 || w >= static_cast<int>(boxOfWord_.size()) ||
        boxOfWord_[static_cast<size_t>(w)] < 0) {
        return {};
    }
    const Box& box = boxes_[static_cast<size_t>(boxOfWord_[static_cast<size_t>(w)])];
    // Rounded outwards to whole pixels. The rectangle may lie outside the viewport when the word
    // is scrolled away, which is how EnsureVisible knows to scroll.
    return QRectF(margin_ + box.x, Top() + box.line * lineHeight_, box.width, lineHeight_)
        .toAlignedRect();
}

int RubyTextView::WordAt(const QPoint& point) const {
    const int l = LineAtY(point.y());
    if (l < 0) return -1;
    const size_t end = l + 1 < static_cast<int>(lines_.size())
                           ? lines_[static_cast<size_t>(l) + 1].firstBox
                           : boxes_.size();
    const qreal x = point.x() - margin_;
    for (size_t b = lines_[static_cast<size_t>(l)].firstBox; b < end; ++b) {
        // The right edge is excluded, so where two cells touch the point belongs to the right-hand
        // word. A point on plain text finds no word.
        if (x >= boxes_[b].x && x < boxes_[b].x + boxes_[b].width) {
            return static_cast<int>(boxes_[b].word);
        }
    }
    return -1;
}

void RubyTextView::SetCurrent(int w) {
    // Numbers out of range are ignored, which lets the arrow keys pass current_ - 1 or + 1
    // unchecked: Left on the first word and Right on the last do nothing. The current word is not
    // announced again.
    if (w < 0 || w >= static_cast<int>(words_.size()) || w == current_) return;
    current_ = w;
    EnsureVisible(w);
    viewport()->update();
    NameCurrent();
    emit currentChanged(w);
}

void RubyTextView::EnsureVisible(int w) {
    const QRect rect = WordRect(w);
    if (rect.isEmpty()) return;
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < 0) {
        // Leaves a margin above the word: with top at -30 and the bar at 100 the new value is 62,
        // which puts the word 8 pixels below the edge.
        bar->setValue(bar->value() + rect.top() - margin_);
    } else if (rect.bottom() > viewport()->height()) {
        bar->setValue(bar->value() + rect.bottom() - viewport()->height() + margin_);
    }
}

void RubyTextView::mousePressEvent(QMouseEvent* event) {
    const int w = WordAt(event->position().toPoint());
    if (w >= 0) {
        SetCurrent(w);
        // Any button makes the word current, but only the left one activates it, so a right click
        // can open the menu without opening a card.
        if (event->button() == Qt::LeftButton) emit activated(w);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void RubyTextView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for by the keyboard has no word under a pointer, so it is for the current word
    // and opens at that word's lower left corner.
    const int w = event->reason() == QContextMenuEvent::Mouse ? WordAt(event->pos()) : current_;
    if (w < 0) return;
    SetCurrent(w);
    emit menuRequested(w, event->reason() == QContextMenuEvent::Mouse
                              ? event->globalPos()
                              : viewport()->mapToGlobal(WordRect(w).bottomLeft()));
}

void RubyTextView::keyPressEvent(QKeyEvent* event) {
    // Without words there is nothing to move between, and the keys go to the scroll area, which
    // scrolls with them.
    if (current_ < 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            SetCurrent(current_ - 1);
            return;
        case Qt::Key_Right:
            SetCurrent(current_ + 1);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const Box& box = boxes_[static_cast<size_t>(boxOfWord_[static_cast<size_t>(current_)])];
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            // Up and Down compare the middles of the cells. From a middle at 100, words with
            // middles at 60 and 130 are 40 and 30 away, so the second is taken; at equal distance
            // the left one stays.
            const qreal centre = box.x + box.width / 2;
            // The nearest word of the next line, in the direction, that has any.
            for (int l = box.line + step; l >= 0 && l < static_cast<int>(lines_.size());
                 l += step) {
                const size_t end = l + 1 < static_cast<int>(lines_.size())
                                       ? lines_[static_cast<size_t>(l) + 1].firstBox
                                       : boxes_.size();
                int best = -1;
                qreal distance = 0;
                for (size_t b = lines_[static_cast<size_t>(l)].firstBox; b < end; ++b) {
                    const qreal d = std::abs(boxes_[b].x + boxes_[b].width / 2 - centre);
                    if (best < 0 || d < distance) {
                        best = static_cast<int>(boxes_[b].word);
                        distance = d;
                    }
                }
                // A line without words leaves best at -1 and the search goes on to the line beyond
                // it. If no line in that direction has a word, the current one stays.
                if (best >= 0) {
                    SetCurrent(best);
                    return;
                }
            }
            return;
        }
        case Qt::Key_Home:
            SetCurrent(0);
            return;
        case Qt::Key_End:
            SetCurrent(static_cast<int>(words_.size()) - 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit activated(current_);
            return;
        default:
            // Other keys, Page Up and Page Down among them, keep the scroll area's own handling.
            QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace soldaon
