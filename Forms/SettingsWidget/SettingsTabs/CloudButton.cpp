/*
 * Builds the small widgets that several settings pages share, each a child of the parent passed
 * in. Instances of one kind carry the same object name, so one style rule matches them all, and
 * the caller's own name goes into a dynamic property that tells them apart.
 */
#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace SettingsParts {

QFrame* groupFrame(QWidget* parent, const QString& formName)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingsGroup"));
    frame->setProperty("formName", formName);
    return frame;
}

QLabel* groupTitle(QWidget* parent, const QString& formName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("settingsGroupTitle"));
    label->setProperty("formName", formName);
    return label;
}

QFontIconButton* cloudButton(QWidget* parent, const QString& formName)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QStringLiteral("defaultSetting"));
    button->setProperty("formName", formName);
    button->setCheckable(true);
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(24, 24));
    const auto cloud = LibFontAwesome::Glyph(0xF0C2);
    button->setIcon(cloud, ThemeManager::instance()->color(ColorName::Accent), LibFontAwesome::Style::Solid);
    // The same glyph serves both states, so checking the button does not swap the picture.
    button->setCheckedIcon(cloud);
    return button;
}

} // namespace SettingsParts
