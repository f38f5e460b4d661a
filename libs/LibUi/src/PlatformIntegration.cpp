/*
 * Gives the process one object for tray, icon, counter, quit and transparency requests, each
 * passed straight on to a PlatformIntegrationPrivate, here the D-Bus one.
 */
#include "LibUi/PlatformIntegration.h"

#include "LibUi/PlatformIntegrationDBus.h"

#include <QtCore/QCoreApplication>

namespace LibUi {

PlatformIntegration* PlatformIntegration::Instance()
{
    // Created on the first call and parented to the application object, which deletes it, so
    // Instance() is for use while that object exists.
    static PlatformIntegration* const instance
        = new PlatformIntegration(new PlatformIntegrationDBus, QCoreApplication::instance());
    return instance;
}

PlatformIntegration::PlatformIntegration(PlatformIntegrationPrivate* implementation, QObject* parent)
    : QObject(parent)
    , m_d(implementation)
{
    // Makes the implementation a child, so it is deleted along with this object.
    m_d->setParent(this);
}

PlatformIntegration::~PlatformIntegration() = default;

void PlatformIntegration::setApplicationIcon(const QPixmap& icon)
{
    m_d->setApplicationIcon(icon);
}

void PlatformIntegration::setTrayIcon(const QPixmap& icon)
{
    m_d->setTrayIcon(icon);
}

void PlatformIntegration::setTrayMenu(QMenu* menu)
{
    m_d->setTrayMenu(menu);
}

void PlatformIntegration::setTrayIconIndicator(bool visible)
{
    m_d->setTrayIndicatorVisible(visible);
}

void PlatformIntegration::setApplicationCounter(int counter)
{
    m_d->setApplicationCounter(counter);
}

bool PlatformIntegration::confirmQuit(const QString& message)
{
    return m_d->confirmQuit(message);
}

bool PlatformIntegration::doesSupportTransparency() const
{
    return m_d->doesSupportTransparency();
}

} // namespace LibUi
