#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// The ordinary button: a light tint of the secondary text colour.
/// Colours are read from the kit palette when the button is made.
class ButtonMain : public Button
{
    Q_OBJECT

public:
    explicit ButtonMain(QWidget* parent = nullptr);
};

} // namespace LibUi
