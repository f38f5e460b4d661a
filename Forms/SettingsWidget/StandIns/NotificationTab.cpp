/*
 * Hands the stored notification flags and screen corner to the manager it is given. With no stored
 * flags the manager gets five defaults, one flag set per entry; that path and the one for an empty
 * stored list both return before the corner is read.
 */
#include "SettingsWidget/StandIns/NotificationTab.h"

#include "Notification/NotificationManager.h"
#include "Settings/GuiApplicationSettings.h"

#include <QtCore/QDebug>
#include <QtCore/QVariant>

void NotificationTab::setNotificationManager(NotificationManager* manager)
{
    if (!manager)
        return;
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    const QString flagsKey = QStringLiteral("NotificationSettings/Flags");
    const QVariant stored = settings->value(flagsKey, QVariant());
    if (!stored.isValid()) {
        qDebug() << "Settings is null!!!";
        const NotifyFlags all = Banner | Sound | Blink;
        QVariantList defaults;
        for (const NotifyFlags flags : { all, all, NotifyFlags(), all, NotifyFlags(Banner | Sound) })
            defaults << int(flags);
        manager->setSettingsFlags(defaults);
        return;
    }
    const QVariantList flags = stored.toList();
    if (flags.isEmpty()) {
        qDebug() << "Settings is empty!!!";
        return;
    }
    // Entries past the fifth are dropped; a shorter list passes at its own length.
    manager->setSettingsFlags(flags.mid(0, 5));
    const int position = settings->value(QStringLiteral("NotificationSettings/Position"), 0).toInt();
    // The range check comes before the cast, so the enum never takes a stored number outside these
    // corners.
    if (position >= NotificationManager::TopRight && position <= NotificationManager::BottomLeft)
        manager->setPosition(NotificationManager::Position(position));
}
