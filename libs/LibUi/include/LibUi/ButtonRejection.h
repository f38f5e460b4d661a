#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// Rejecting: the rejection colours; its icon is always the selected rejection colour.
/// Colours are read from the kit palette when the button is made.
class ButtonRejection : public Button
{
    Q_OBJECT

public:
    explicit ButtonRejection(QWidget* parent = nullptr);

protected:
    QHash<IconMode, QColor> iconEngineColors() const override;
};

} // namespace LibUi
