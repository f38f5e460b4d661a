#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// The call to action: accent fill, white text.
/// Colours are read from the kit palette when the button is made.
class ButtonPrimary : public Button
{
    Q_OBJECT

public:
    explicit ButtonPrimary(QWidget* parent = nullptr);
};

} // namespace LibUi
