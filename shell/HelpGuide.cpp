// SPDX-License-Identifier: MIT
#include "shell/HelpGuide.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shell/MainWindow.h"

namespace soldaon {

namespace {

// Builds the help text as HTML and shows it in a dialog: fixed prose first, then one table of
// shortcuts. The action made in Install() calls Text(), which walks the window's menus through
// AddRows() and EntryText(), and hands the result to SetText(). Install() inserts into the help
// menu, so that menu has to exist before it is called.
constexpr char16_t kGuide[] =
    u"<h3>찾기 칸</h3>"
    u"<p>창 위의 찾기 칸(Ctrl+F 또는 Ctrl+L)에 한자, 음, 단어, 훈이나 영어 뜻을 적으면 적는 "
    u"대로 결과가 나옵니다. 한 줄을 고르거나 Enter를 누르면 한자 카드나 단어 카드가 열립니다. "
    u"Alt+왼쪽, Alt+오른쪽은 앞서 본 카드로 돌아가고 다시 나아가며, 보기 → 최근 찾은 항목과 "
    u"즐겨찾기(별표)에서 다시 열 수 있습니다.</p>"
    u"<h3>필기 인식</h3>"
    u"<p>읽을 줄 모르는 한자는 편집 → 필기 인식(Ctrl+D)에서 마우스, 펜이나 손가락으로 "
    u"그립니다. 획을 그을 때마다 후보가 바뀌고, 후보를 고르면 그 한자의 카드가 열려 필순을 "
    u"보여 줍니다. 그리기 창에서 Ctrl+Z는 마지막 획을, Delete는 모든 획을 지우고, Esc는 창을 "
    u"닫습니다.</p>"
    u"<h3>글 읽기</h3>"
    u"<p>보기 → 글 읽기(Ctrl+R)에 한자가 섞인 글을 붙여 넣거나(Ctrl+V) 끌어 놓거나 .txt 파일로 "
    u"열면, 한자 낱말마다 그 위에 읽는 소리를 달아 보여 줍니다. 낱말을 누르면 그 카드가 "
    u"열리고, 글을 한글로, 한글(漢字)로, 漢字(한글)로 복사할 수 있습니다. 그림 열기, 붙여 넣은 "
    u"그림이나 화면에서 가져오기로는 그림 속의 글을 읽어 옆에 그림을 보여 주고, 한자마다 쳐진 "
    u"네모를 누르거나 Enter를 누르면 다른 후보, 손으로 쓰기(필기 인식 창에서 그려 고르기)나 "
    u"직접 입력으로 고칠 수 있습니다. 화면에서 가져오기는 데스크톱 포털이 있으면 그 화면 찍기를, "
    u"없으면 X 서버의 화면을 씁니다.</p>"
    u"<h3>쪽</h3>"
    u"<p>독음, 부수, 총획 쪽은 한자를 음, 부수와 나머지 획수, 총획수로 찾고, 단어 쪽은 단어 "
    u"사전을 찾고 지우며, 단어등록 쪽은 새 단어를 등록합니다. 목록의 한 줄을 두 번 누르거나 "
    u"Enter를 누르면 카드가 열립니다. Ctrl+Tab과 Ctrl+Shift+Tab은 다음 쪽과 앞 쪽으로 "
    u"갑니다.</p>";

// The text of a menu entry without its mnemonic and trailing dots.
QString EntryText(const QAction& action) {
    QString text = action.text();
    // A mnemonic in brackets goes whole, so "파일(&F)" becomes "파일". This has to come before the
    // bare & is removed: afterwards the pattern would not match and "파일(F)" would remain.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x2026))) text.chop(1);
    return text.trimmed();
}

// One row per menu entry with a shortcut, menu by menu, sub-menus included.
void AddRows(const QMenu& menu, const QString& path, QString& rows) {
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        // An entry that opens a sub-menu gets no row of its own; its text lengthens the path of
        // the rows below it. The path is passed on unescaped and escaped once, when a row is
        // written.
        if (const QMenu* sub = action->menu()) {
            AddRows(*sub, path + QStringLiteral(" → ") + EntryText(*action), rows);
            continue;
        }
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts()) {
            keys << key.toString(QKeySequence::NativeText).toHtmlEscaped();
        }
        if (keys.isEmpty()) continue;
        // One arg() call fills all three places in a single pass, so a "%1" inside an entry's text
        // is not taken for a place to fill. An entry with two shortcuts gives one row, the keys
        // joined by a comma.
        rows += QStringLiteral("<tr><td>%1</td><td>%2 → %3</td></tr>")
                    .arg(keys.join(QStringLiteral(", ")), path.toHtmlEscaped(),
                         EntryText(*action).toHtmlEscaped());
    }
}

}  // namespace

HelpGuide::HelpGuide(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("솔다온 사용법"));
    browser_->setOpenLinks(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role. Rejecting only hides the dialog, so the same one can
    // be shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(520, 560);
}

QString HelpGuide::Text(const MainWindow& window) {
    QString rows;
    using Menu = MainWindow::Menu;
    for (Menu menu : {Menu::kFile, Menu::kEdit, Menu::kView, Menu::kHelp}) {
        const QMenu* m = window.MenuOf(menu);
        if (m != nullptr) AddRows(*m, EntryText(*m->menuAction()), rows);
    }
    const QString others = QStringLiteral(
        "<tr><td>Enter</td><td>목록의 고른 줄을 카드로 열기</td></tr>"
        "<tr><td>Ctrl+Tab, Ctrl+Shift+Tab</td><td>다음 쪽, 앞 쪽</td></tr>"
        "<tr><td>Alt+왼쪽, Alt+오른쪽</td><td>카드 창에서 뒤로, 앞으로</td></tr>"
        "<tr><td>Esc, Ctrl+W</td><td>카드 창 닫기</td></tr>"
        "<tr><td>Ctrl+Z, Delete, Esc</td><td>그리기 창에서 마지막 획 지우기, 모두 지우기, "
        "닫기</td></tr>");
    return QString::fromStdU16String(kGuide) + QStringLiteral("<h3>단축키</h3><table>") + rows +
           others + QStringLiteral("</table>");
}

QString HelpGuide::PlainText() const {
    return browser_->toPlainText();
}

void HelpGuide::SetText(const QString& html) {
    browser_->setHtml(html);
}

void HelpGuide::Install(MainWindow& window) {
    QMenu* help = window.MenuOf(MainWindow::Menu::kHelp);
    auto* action = new QAction(QStringLiteral("사용법(&U)"), &window);
    action->setShortcut(QKeySequence(Qt::Key_F1));
    // value(0) is null for an empty menu, and the action is then appended. Once it is in, index 1
    // is the former first entry, so the separator lands between the two.
    help->insertAction(help->actions().value(0), action);
    help->insertSeparator(help->actions().value(1));
    // With the window as context the connection ends when the window goes, so the captured
    // reference is not used after that.
    connect(action, &QAction::triggered, &window, [&window] {
        auto* guide = window.findChild<HelpGuide*>();
        if (guide == nullptr) guide = new HelpGuide(&window);
        guide->SetText(Text(window));
        guide->show();
        guide->raise();
        guide->activateWindow();
    });
}

}  // namespace soldaon
