// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QWidget;

// Return or Enter in a field runs an action: the page's search for its input field. The
// field may be an edit or a combo box (editable or not; the filter then watches its edit
// too); while the combo box's list is dropped down the key is the list's. An action that
// returns false leaves the key to the field. Made as a child of the field, it lives as long
// as the field.
namespace soldaon {

class EnterClicks : public QObject {
    Q_OBJECT

  public:
    using Action = std::function<bool()>;

    static void Install(QWidget* field, Action action);
    // Clicks button when it is enabled.
    static void Install(QWidget* field, QAbstractButton* button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    EnterClicks(QWidget* field, Action action);

    Action action_;
};

// Chains the keyboard focus through the widgets in the order given; null ones are skipped.
void ChainTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace soldaon
