/*
 * Joins the update manager's signals to the offer window. A check goes to the manager, whose
 * updateAvailable signal comes back to onUpdateAvailable(), which resets, fills and shows the
 * form. The form is built on first need and used again for later offers.
 */
#include "Application/ShellUi/ApplicationUpdater.h"

#include "Application/ShellUi/UpdaterForm.h"
#include "Application/Updater/UpdateManager.h"

#include <QMutex>

namespace {
QMutex g_instanceMutex;
ApplicationUpdater* g_instance = nullptr;
} // namespace

ApplicationUpdater* ApplicationUpdater::instance()
{
    // The lock keeps two first callers from each creating an updater.
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new ApplicationUpdater(UpdateManager::instance());
    }
    return g_instance;
}

ApplicationUpdater::ApplicationUpdater(UpdateManager* manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
{
    connect(m_manager, &UpdateManager::updateAvailable, this, &ApplicationUpdater::onUpdateAvailable);
}

ApplicationUpdater::~ApplicationUpdater()
{
    // The form has no parent widget, so it is deleted here; if it was never needed the pointer is
    // null and nothing happens.
    delete m_form;
}

void ApplicationUpdater::checkUpdate(bool announce) const
{
    m_manager->checkUpdate(announce);
    connect(m_manager, &UpdateManager::availableVersionLoaded, this, &ApplicationUpdater::availableVersionLoaded,
        Qt::UniqueConnection);
}

void ApplicationUpdater::checkUpdateDaily(bool announce) const
{
    m_manager->checkUpdateDaily(announce);
    connect(m_manager, &UpdateManager::availableVersionLoaded, this, &ApplicationUpdater::availableVersionLoaded,
        Qt::UniqueConnection);
}

QString ApplicationUpdater::availableClientVersion() const
{
    return m_manager->availableVersion().toString();
}

UpdaterForm* ApplicationUpdater::updaterForm()
{
    if (!m_form) {
        m_form = new UpdaterForm(m_manager, nullptr);
        connect(m_manager, &UpdateManager::changeLogLoaded, m_form, &UpdaterForm::setChangeLog);
    }
    return m_form;
}

void ApplicationUpdater::onUpdateAvailable(const QString& newVersion)
{
    UpdaterForm* form = updaterForm();
    form->clear();
    form->setVersion(newVersion);
    form->show();
}
