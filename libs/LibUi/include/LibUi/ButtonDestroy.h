#pragma once

#include "LibUi/Button.h"

namespace LibUi {

/// A destructive action: error-coloured text.
/// Colours are read from the kit palette when the button is made.
class ButtonDestroy : public Button
{
    Q_OBJECT

public:
    explicit ButtonDestroy(QWidget* parent = nullptr);
};

} // namespace LibUi
