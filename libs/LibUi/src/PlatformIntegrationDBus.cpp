/*
 * Sends the application's counter to desktop launchers as a signal on the D-Bus session bus and
 * works out whether windows can be transparent. The counter needs a desktop file name; the
 * transparency answer rests on LibCore::OSRelease and on X11 compositing.
 */
#include "LibUi/PlatformIntegrationDBus.h"

#include <LibCore/OSRelease.h>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtGui/QGuiApplication>
#include <QtX11Extras/QX11Info>
#include <algorithm>
#include <utility>

namespace LibUi {

PlatformIntegrationDBus::PlatformIntegrationDBus(QObject* parent)
    : PlatformIntegrationPrivate(parent)
{
}

PlatformIntegrationDBus::~PlatformIntegrationDBus() = default;

// Replaces the release data used by doesSupportTransparency(); null goes back to the shared
// instance.
void PlatformIntegrationDBus::setOSRelease(std::unique_ptr<LibCore::OSRelease> osRelease)
{
    m_osRelease = std::move(osRelease);
}

QString PlatformIntegrationDBus::launcherEntryPath(const QString& desktopFileName)
{
    // An object-path element may hold only [A-Za-z0-9_]; a reverse-domain desktop
    // file name ("com.example.App") would make the whole signal invalid. Listeners
    // match the entry by the application URI, not by the path.
    QString element = desktopFileName;
    // Turns com.example.App into com_example_App.
    for (QChar& c : element) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!allowed)
            c = QLatin1Char('_');
    }
    return QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(element);
}

void PlatformIntegrationDBus::setApplicationCounter(int counter)
{
    const QString name = QGuiApplication::desktopFileName();
    // Both the object path and the application URI are built from this name, so nothing can be
    // sent without it.
    if (name.isEmpty()) {
        qCritical("QGuiApplication::desktopFileName() is empty");
        return;
    }

    QVariantMap properties;
    // Zero and negative counters hide the count without sending a number; 12000 is sent as 9999.
    if (counter < 1) {
        properties.insert(QStringLiteral("count-visible"), false);
    } else {
        properties.insert(QStringLiteral("count"), static_cast<qint32>(std::min(counter, 9999)));
        properties.insert(QStringLiteral("count-visible"), true);
    }

    QDBusMessage message = QDBusMessage::createSignal(
        launcherEntryPath(name), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // The .desktop suffix is appended here, so the name is expected without it.
    message << QStringLiteral("application://%1.desktop").arg(name) << properties;
    // send() only queues the signal, so success does not mean that a launcher received it.
    if (!QDBusConnection::sessionBus().send(message))
        qCritical("Send signal failed!");
}

bool PlatformIntegrationDBus::doesSupportTransparency() const
{
    const LibCore::OSRelease& release = m_osRelease ? *m_osRelease : *LibCore::OSRelease::Instance();
    if (release.isAstra())
        return false;
    // An X11 window's see-through pixels show black unless a compositing manager blends them.
    if (QX11Info::isPlatformX11())
        return QX11Info::isCompositingManagerRunning();
    // Reached on platforms other than X11, where no compositing check is made.
    return true;
}

} // namespace LibUi
