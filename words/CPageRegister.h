// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/words/WordDictionary.h"
#include "widgets/SheetPage.h"
#include "words/HanjaConvertDialog.h"

class QLineEdit;
class QPainter;
class QPlainTextEdit;

// The page "단어등록" (dialog template 144): the user types a Korean word in the word edit,
// converts it with the dialog "한자변환" (the convert button), may type an explanation in the
// explanation edit and registers the word with the button "등록": one entry of the word dictionary,
// its text the hanja form, "@" and the explanation.
//
// "등록" is enabled only by a complete conversion: it is disabled at creation, when a
// conversion starts and after a registration. The hanja form is drawn in the form button.
// Losing the tab empties the word and the hanja form; the explanation and the state of
// "등록" stay. The installation directory is read once, at creation; the dictionary files are
// open only while one registration runs.
//
// Nothing is written for a registration that is refused with a message: a word that fails
// the check, a word other than the one the hanja form was converted from (so every entry's
// form has one hanja per syllable of its word), a text that does not fit the dictionary's
// 511 bytes, a dictionary that cannot be opened or is busy.
namespace soldaon {

class CPageRegister : public SheetPage, public HanjaFormTarget {
    Q_OBJECT

  public:
    explicit CPageRegister(QWidget* parent = nullptr);

    // HanjaFormTarget, for the conversion dialog.
    void SetHanjaText(const std::u16string& text) override;
    void EnableRegister() override;

    const std::u16string& HanjaText() const { return hanjaText_; }

  protected:
    void Initialize() override;
    void Deactivate() override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Convert();
    void Register();
    void DrawHanjaForm(QPainter* painter);
    QWidget* RegisterButton() const;

    QLineEdit* wordEdit_ = nullptr;
    QPlainTextEdit* explanationEdit_ = nullptr;
    std::u16string wordText_;
    std::u16string hanjaText_;
    std::u16string installDir_;
    WordDictionaryPaths paths_;
};

}  // namespace soldaon
