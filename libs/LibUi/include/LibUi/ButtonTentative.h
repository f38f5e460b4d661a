#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// A tentative answer: the ordinary colours with an accent-coloured icon.
/// Colours are read from the kit palette when the button is made.
class ButtonTentative : public Button
{
    Q_OBJECT

public:
    explicit ButtonTentative(QWidget* parent = nullptr);

protected:
    QHash<IconMode, QColor> iconEngineColors() const override;
};

} // namespace LibUi
