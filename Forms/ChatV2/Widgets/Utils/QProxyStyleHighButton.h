#pragma once

#include <QProxyStyle>

class QToolButton;

/// The style of the tall tool buttons of the chat panels: the icon centred above a
/// one-line caption elided at the right. Installs itself on the button and becomes its child.
class QProxyStyleHighButton : public QProxyStyle
{
public:
    explicit QProxyStyleHighButton(QToolButton* button);

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};
