#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// Accepting (an invitation, a call): the acceptance colours; its icon is always the selected acceptance colour.
/// Colours are read from the kit palette when the button is made.
class ButtonAcceptance : public Button
{
    Q_OBJECT

public:
    explicit ButtonAcceptance(QWidget* parent = nullptr);

protected:
    QHash<IconMode, QColor> iconEngineColors() const override;
};

} // namespace LibUi
