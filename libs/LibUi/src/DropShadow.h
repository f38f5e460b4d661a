#pragma once

class QWidget;

namespace LibUi {

/// Space kept around a shadowed content, on every side.
constexpr int ShadowMargin = 20;

/// Gives @p content the kit's soft drop shadow: 4 pixels down, blur 20, black at alpha 0x33.
void ApplyDropShadow(QWidget& content);

} // namespace LibUi
