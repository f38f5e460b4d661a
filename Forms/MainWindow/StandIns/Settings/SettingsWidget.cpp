/*
 * Builds the settings page as a title above empty space and tags it with the sidebar's type
 * property.
 */
#include "MainWindow/StandIns/Settings/SettingsWidget.h"

#include "ModulePages/MainSidebar.h"

#include <QtCore/QVariant>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

SettingsWidget::SettingsWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsWidget"));
    // The value is the one the sidebar's Settings button carries, so page and button share a type.
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Settings));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Settings"), this);
    title->setObjectName(QStringLiteral("moduleName"));
    QFont font = title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    layout->addWidget(title);
    // The stretch takes the spare height and keeps the title at the top.
    layout->addStretch(1);
}
