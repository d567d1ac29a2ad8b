// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// 도움말 → 사용법 (F1): a short guide to the window, in a window of its own beside it. It
// tells of the find field, the drawing pad, the reader and the pages, then lists the
// shortcuts: those of every menu entry the window holds when the guide opens (so an entry
// added to a menu later is listed with it) and the keys that live outside the menus.
namespace soldaon {

class MainWindow;

class HelpGuide : public QDialog {
    Q_OBJECT

  public:
    explicit HelpGuide(QWidget* parent = nullptr);

    // Puts 사용법 first into the window's 도움말 menu; the guide is made when first asked for
    // and its text made again each time it opens.
    static void Install(MainWindow& window);

    // The guide's text, as HTML, for the window's menus as they stand.
    static QString Text(const MainWindow& window);
    // The text shown, without its markup.
    QString PlainText() const;
    void SetText(const QString& html);

  private:
    QTextBrowser* browser_;
};

}  // namespace soldaon
