#pragma once

#include <QtCore/QString>

class QFontIconButton;
class QFrame;
class QLabel;
class QWidget;

/// The parts that the module tabs share: a group frame with its title, and the cloud button
/// beside a server preference. Checked means the user's own value; unchecked, the server's
/// default (the editor disabled and showing the default).
namespace SettingsParts {

/// A frame named "settingsGroup" (styled by the settings window); @p formName is kept in the
/// property "formName" so that tests find it.
QFrame* groupFrame(QWidget* parent, const QString& formName);
/// A label named "settingsGroupTitle".
QLabel* groupTitle(QWidget* parent, const QString& formName);
/// A checkable 24 x 24 button named "defaultSetting" showing the cloud glyph in the accent
/// colour, checked or not.
QFontIconButton* cloudButton(QWidget* parent, const QString& formName);

} // namespace SettingsParts
