#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// The ordinary button on a dark background: translucent white.
/// Colours are read from the kit palette when the button is made.
class ButtonMainOnDark : public Button
{
    Q_OBJECT

public:
    explicit ButtonMainOnDark(QWidget* parent = nullptr);
};

} // namespace LibUi
