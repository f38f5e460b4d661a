#pragma once

// The panel that asks to confirm the deletion of selected chat messages: "Cancel", "Delete"
// and, when the caller allows it, "remove for everyone". It neither closes nor deletes itself:
// the caller reads result() on finished() and closes it.

#include <LibUi/Widget.h>

#include <QWidget>

class MainButton;
class PrimaryButton;
class QLabel;

namespace LibUi {
class Checkbox;
}

class MessageDeleteConfirmationWidget : public LibUi::Widget
{
    Q_OBJECT

public:
    /// ForEveryone offers the check box "remove for everyone".
    enum Type { ForMe = 0, ForEveryone = 1 };

    MessageDeleteConfirmationWidget(Type type, QWidget* parent = nullptr);

    /// 0 cancelled (or nothing pressed yet), 1 delete for me, 2 delete for everyone.
    int result() const;

    LibUi::Checkbox* checkBox() const { return m_checkBox; }
    MainButton* cancelButton() const { return m_cancel; }
    PrimaryButton* confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void finished();

private:
    int m_choice = 0;
    QLabel* m_text = nullptr;
    LibUi::Checkbox* m_checkBox = nullptr;
    QLabel* m_icon = nullptr;
    MainButton* m_cancel = nullptr;
    PrimaryButton* m_confirm = nullptr;
};
