#pragma once

#include <QObject>
#include <QString>

class UpdateManager;
class UpdaterForm;

/// The GUI side of self-update: forwards checks to the update manager and shows the offer
/// window when it reports a newer version.
class ApplicationUpdater : public QObject
{
    Q_OBJECT

public:
    static ApplicationUpdater* instance();
    /// An updater over @p manager (tests); instance() uses UpdateManager::instance().
    explicit ApplicationUpdater(UpdateManager* manager, QObject* parent = nullptr);
    ~ApplicationUpdater() override;

    void checkUpdate(bool announce) const;
    void checkUpdateDaily(bool announce) const;
    QString availableClientVersion() const;
    /// The offer window, created on the first call.
    UpdaterForm* updaterForm();

public Q_SLOTS:
    void onUpdateAvailable(const QString& newVersion);

Q_SIGNALS:
    void availableVersionLoaded(const QString& version);

private:
    UpdateManager* m_manager;
    UpdaterForm* m_form = nullptr;
};
