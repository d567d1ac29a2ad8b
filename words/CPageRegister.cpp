// SPDX-License-Identifier: MIT
#include "words/CPageRegister.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <optional>

#include "core/app/FailureText.h"
#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "core/words/FormReadings.h"
#include "core/words/WordCheck.h"
#include "core/words/WordSpace.h"
#include "platform/ui/InformationBox.h"
#include "platform/ui/InputPanel.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "widgets/ColorButton.h"
#include "widgets/DeviceFonts.h"
#include "widgets/EnterClicks.h"
#include "widgets/GlyphPanel.h"
#include "words/HanjaFormBox.h"
#include "words/RepairOffer.h"

namespace soldaon {

namespace {

using namespace ctl::registration;
constexpr int kCommandButtons[] = {kConvertButton, kRegisterButton};
constexpr int kFormCellHeight = 28;

// Shown when the word in the edit is not the one the hanja form was made for.
constexpr char16_t kConvertAgain[] = u"한자변환한 단어와 다릅니다. 한자변환을 다시 하세요.";

// Says which hanja of the form does not read its syllable of the word, and what to do:
// "'한'으로 읽는 한자가 아닙니다: 國. 단어에 맞게 한자변환을 다시 하세요."
std::u16string FormMismatchMessage(const std::u16string& word, const std::u16string& form,
                                   size_t place) {
    const char16_t syllable = word[place];
    // "으로" after a final consonant other than ㄹ, "로" otherwise.
    const int finalConsonant = (syllable - 0xAC00) % 28;
    const bool withEu = finalConsonant != 0 && finalConsonant != 8;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on the
    // literal-plus-temporary operator+ (its bug 105329).
    std::u16string text = u"\u2018";
    text += syllable;
    text += u"\u2019";
    text += withEu ? u"으로" : u"로";
    text += u" 읽는 한자가 아닙니다: ";
    text.append(form, place, 1);
    text += u". 단어에 맞게 한자변환을 다시 하세요.";
    return text;
}

// The explanation as the dictionary stores it: lines broken by "\r\n".
std::u16string StoredExplanation(const QPlainTextEdit& edit) {
    QString text = edit.toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdU16String();
}

// Shows the message of a word that fails the check; true when it passes.
bool CheckWord(const std::u16string& word) {
    if (const char16_t* message = WordCheckMessage(word)) {
        ShowNoticeText(message);
        return false;
    }
    return true;
}

}  // namespace

CPageRegister::CPageRegister(QWidget* parent) : SheetPage(res::kRegisterPage, parent) {}

void CPageRegister::Initialize() {
    wordEdit_ = ItemAs<QLineEdit>(kWordEdit);
    explanationEdit_ = ItemAs<QPlainTextEdit>(kExplanationEdit);
    if (wordEdit_ != nullptr) ui::InputPanel::FollowFocus(*wordEdit_);
    if (explanationEdit_ != nullptr) ui::InputPanel::FollowFocus(*explanationEdit_);
    if (auto* convert = ItemAs<ColorButton>(kConvertButton)) {
        connect(convert, &QAbstractButton::clicked, this, &CPageRegister::Convert);
    }
    if (auto* registerButton = ItemAs<ColorButton>(kRegisterButton)) {
        connect(registerButton, &QAbstractButton::clicked, this, &CPageRegister::Register);
    }
    if (auto* form = ItemAs<GlyphPanel>(kHanjaForm)) {
        connect(form, &GlyphPanel::drawItem, this, &CPageRegister::DrawHanjaForm);
        form->setAccessibleName(QStringLiteral("한자"));
    }
    // Return in the word field registers, or converts while there is nothing to register.
    EnterClicks::Install(wordEdit_, [this] {
        auto* registerButton = qobject_cast<QAbstractButton*>(RegisterButton());
        auto* convert = ItemAs<QAbstractButton>(kConvertButton);
        QAbstractButton* target =
            registerButton != nullptr && registerButton->isEnabled() ? registerButton : convert;
        if (target == nullptr || !target->isEnabled()) return false;
        target->click();
        return true;
    });
    ChainTabOrder(
        {wordEdit_, Item(kConvertButton), Item(kHanjaForm), explanationEdit_, RegisterButton()});

    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) {
        // Initialisation stops here: "등록" stays enabled, and every registration then fails
        // to open the dictionary and says so.
        ShowNoticeText(msg::kBadInstall);
        return;
    }
    installDir_ = *dir;
    paths_ = WordDictionaryPaths::In(*dir);
    for (int id : kCommandButtons) {
        if (auto* button = ItemAs<ColorButton>(id)) SetSearchColors(*button);
    }
    if (QWidget* registerButton = RegisterButton()) registerButton->setEnabled(false);
}

QWidget* CPageRegister::RegisterButton() const {
    return Item(kRegisterButton);
}

void CPageRegister::SetHanjaText(const std::u16string& text) {
    hanjaText_ = text;
    if (QWidget* form = Item(kHanjaForm)) {
        form->setAccessibleName(text.empty() ? QStringLiteral("한자")
                                             : QString::fromStdU16String(UnifiedIdeographs(text)));
        form->update();
    }
}

void CPageRegister::EnableRegister() {
    if (QWidget* registerButton = RegisterButton()) registerButton->setEnabled(true);
}

void CPageRegister::Deactivate() {
    wordText_.clear();
    hanjaText_.clear();
    if (wordEdit_ != nullptr) wordEdit_->setText(QString::fromStdU16String(wordText_));
    if (QWidget* form = Item(kHanjaForm)) form->update();
    if (QWidget* convert = Item(kConvertButton)) convert->setFocus(Qt::OtherFocusReason);
}

void CPageRegister::mousePressEvent(QMouseEvent* event) {
    ui::InputPanel::Hide();
    SheetPage::mousePressEvent(event);
}

void CPageRegister::Convert() {
    if (wordEdit_ != nullptr) wordText_ = wordEdit_->text().toStdU16String();
    ui::InputPanel::Hide();
    if (!CheckWord(wordText_)) return;
    if (QWidget* registerButton = RegisterButton()) registerButton->setEnabled(false);

    HanjaConvertDialog dialog;  // without a parent window
    // Over the sheet, as on the handheld's one screen, rather than wherever a window without
    // a parent would open on a desktop.
    const QRect sheet = window()->frameGeometry();
    dialog.move(sheet.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    dialog.Start(this, wordText_);
    dialog.exec();
    // A complete conversion has set the hanja form and enabled "등록" already.
}

void CPageRegister::Register() {
    const std::u16string word =
        wordEdit_ != nullptr ? wordEdit_->text().toStdU16String() : std::u16string();
    const std::u16string explanation =
        explanationEdit_ != nullptr ? StoredExplanation(*explanationEdit_) : std::u16string();
    if (!CheckWord(word)) return;
    {
        WordDictionary words(paths_);
        const WordResult opened =
            words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith);
        if (opened != WordStatus::kOk) {
            if (opened == WordStatus::kDamaged) {
                // Repaired or not, this registration is not made; the user registers again.
                RepairOffer::Ask(this, paths_);
            } else {
                ShowWordStatus(opened);
            }
            return;
        }
        // The form must be one hanja per syllable of the word as it stands, each read as its
        // syllable: a word changed after its conversion (or no form at all after the page
        // lost the tab) would otherwise be stored with hanja of another word.
        if (hanjaText_.empty() || hanjaText_.size() != word.size()) {
            ShowNoticeText(kConvertAgain);
            return;
        }
        const FormReadingResult readings = CheckFormReadings(installDir_, word, hanjaText_);
        if (readings.kind == FormReadingResult::Kind::kLookupFailed) {
            if (const char16_t* message = HanjaLookupMessage(readings.lookup)) {
                ShowNoticeText(message);
            }
            return;
        }
        if (readings.kind == FormReadingResult::Kind::kMismatch) {
            ShowNoticeText(FormMismatchMessage(word, hanjaText_, readings.place));
            return;
        }
        int32_t code = 0;
        const WordResult added = words.AddEntry(word, hanjaText_, explanation, &code);
        words.Close();
        if (added == WordStatus::kSyncFailed) {
            // The entry is in the files; only their arrival on the disk is unconfirmed.
            ShowWordStatus(added);
        } else if (added == WordStatus::kDamaged) {
            RepairOffer::Ask(this, paths_);
            return;
        } else if (added == WordStatus::kWriteFailed) {
            // Most often a full disk: the message says how much room the addition takes.
            ShowNoticeText(WithFailureDetail(
                WordSpace::WriteFailedMessage(paths_, word, hanjaText_, explanation), added.cause));
            return;
        } else if (added != WordStatus::kOk) {
            ShowWordStatus(added, code);
            return;
        }
    }

    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(ui::kInformationCaption),
                    QString::fromUtf16(msg::kRegistered), QMessageBox::Ok, this);
    box.exec();

    hanjaText_.clear();
    if (wordEdit_ != nullptr) wordEdit_->clear();
    if (explanationEdit_ != nullptr) explanationEdit_->clear();
    if (QWidget* registerButton = RegisterButton()) registerButton->setEnabled(false);
    if (QWidget* form = Item(kHanjaForm)) form->update();
}

void CPageRegister::DrawHanjaForm(QPainter* painter) {
    const QWidget* form = Item(kHanjaForm);
    if (form == nullptr) return;
    DrawHanjaFormBox(*painter, form->rect(), HanjaFont(kFormCellHeight), QColor(0, 0, 0),
                     QString::fromStdU16String(hanjaText_));
}

}  // namespace soldaon
