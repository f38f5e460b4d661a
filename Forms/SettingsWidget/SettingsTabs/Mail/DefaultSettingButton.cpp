/*
 * Sets up the cloud button in one place, so that a new button and one that already exists get
 * identical settings.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/DefaultSettingButton.h"

#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Utils/Gui/ThemeManager.h"

namespace SettingsTabs {

namespace {

constexpr auto CloudGlyph = LibFontAwesome::Glyph(0xF0C2);

} // namespace

void makeDefaultSettingButton(QFontIconButton* button)
{
    button->setObjectName(QStringLiteral("defaultSetting"));
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(24, 24));
    button->setCheckable(true);
    button->setText(QString());
    // The colour is read at the time of the call and used for both states, so the icon itself does
    // not tell checked from unchecked.
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    button->setIcon(CloudGlyph, accent, LibFontAwesome::Style::Solid);
    button->setCheckedIcon(CloudGlyph, accent, LibFontAwesome::Style::Solid);
}

QFontIconButton* createDefaultSettingButton(QWidget* parent)
{
    auto* button = new QFontIconButton(parent);
    makeDefaultSettingButton(button);
    return button;
}

} // namespace SettingsTabs
