// SPDX-License-Identifier: MIT
#include "shell/CardPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/hanja/HanjaCodes.h"
#include "shell/CharacterCard.h"
#include "shell/WordCard.h"

namespace soldaon {

// Hosts one character card and one word card as pages of a stack, behind a placeholder label that
// is the first page. Show fills the card that fits the lookup's kind, brings it to the front and
// records the lookup in current_, which the open-in-window button and Copy read later. Choices
// made on either card leave through the pane's own signals. The cards are constructed without a
// parent and get their owner when the stack takes them in.
CardPane::CardPane(LookupData& lookupData, LookupNavigator& navigator, QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      openInWindow_(new QPushButton(QStringLiteral("새 창으로 열기"), this)),
      stack_(new QStackedWidget(this)),
      empty_(new QLabel(this)),
      character_(new CharacterCard(lookupData, navigator)),
      word_(new WordCard(lookupData, navigator)) {
    setAccessibleName(QStringLiteral("카드"));
    // The cards are windows of their own by default; here they are the pane's pages, and the
    // window's 복사 copies what they show (Copy): their own Ctrl+C would be a second one.
    for (QWidget* card : {static_cast<QWidget*>(character_), static_cast<QWidget*>(word_)}) {
        card->setWindowFlags(Qt::Widget);
        // actions() returns its list by value, so removing an action inside the loop does not
        // disturb the iteration.
        for (QAction* action : card->actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Copy)) card->removeAction(action);
        }
    }
    empty_->setText(
        QStringLiteral("표에서 고르거나 찾은 한자와 단어의 카드가 여기에 나옵니다.\n"
                       "찾기: Ctrl+F"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    stack_->addWidget(empty_);
    stack_->addWidget(character_);
    stack_->addWidget(word_);
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays disabled until the first Show that succeeds, which is when current_ gets its value.
    openInWindow_->setEnabled(false);
    openInWindow_->setToolTip(QStringLiteral("이 카드를 창 하나에 따로 엽니다"));

    auto* top = new QHBoxLayout;
    top->addWidget(title_, 1);
    top->addWidget(openInWindow_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(stack_, 1);

    connect(openInWindow_, &QPushButton::clicked, this, [this] {
        if (current_) emit openInWindow(*current_);
    });
    connect(character_, &CharacterCard::wordChosen, this, &CardPane::chosen);
    connect(character_, &CharacterCard::radicalChosen, this, &CardPane::radicalChosen);
    connect(word_, &WordCard::characterChosen, this, &CardPane::chosen);
}

bool CardPane::Show(const Lookup& lookup) {
    const QString text = QString::fromStdU16String(lookup.text);
    if (lookup.kind == Lookup::Kind::kHanja) {
        // A refused character returns before the stack, the title or current_ change, so the
        // earlier card stays in view and remains what the button and Copy act on.
        if (!character_->ShowCharacter(text)) return false;
        stack_->setCurrentWidget(character_);
        title_->setText(QStringLiteral("한자 카드 — %1")
                            .arg(QString::fromStdU16String(character_->Info().character)));
    } else {
        const QString word = QString::fromStdU16String(lookup.word);
        word_->ShowWord(text, word);
        stack_->setCurrentWidget(word_);
        title_->setText(QStringLiteral("단어 카드 — %1 %2")
                            .arg(QString::fromStdU16String(UnifiedText(lookup.text)), word));
    }
    current_ = lookup;
    openInWindow_->setEnabled(true);
    return true;
}

void CardPane::Copy() const {
    if (!current_) return;
    // The character comes from the card's Info, since the lookup may have named it by another code
    // or a variant.
    const std::u16string text =
        current_->kind == Lookup::Kind::kHanja ? character_->Info().character : current_->text;
    QApplication::clipboard()->setText(QString::fromStdU16String(UnifiedText(text)));
}

QWidget* CardPane::ShownCard() const {
    QWidget* shown = stack_->currentWidget();
    return shown == empty_ ? nullptr : shown;
}

}  // namespace soldaon
