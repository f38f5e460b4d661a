#pragma once

// Stand-in of the check button (the controls group provides the self-drawn one):
// a checkable tool button that shows its check state with a trailing check mark.

#include <QtWidgets/QToolButton>

/// A menu row that shows its check state.
class CheckButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CheckButton(QWidget* parent = nullptr)
        : QToolButton(parent)
    {
        setCheckable(true);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(this, &QToolButton::toggled, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};
