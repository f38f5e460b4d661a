#pragma once

class QFontIconButton;
class QWidget;

namespace SettingsTabs {

/// The cloud button beside an option that has a server default: 24 x 24, checkable, no text,
/// the cloud glyph in the theme's accent colour, object name "defaultSetting" for the settings
/// style sheet. Checked means the account's own value, unchecked the server's default.
QFontIconButton* createDefaultSettingButton(QWidget* parent);

/// Gives an existing button the same look and name.
void makeDefaultSettingButton(QFontIconButton* button);

} // namespace SettingsTabs
