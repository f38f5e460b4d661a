#pragma once

#include <QApplication>
#include <QByteArray>
#include <QUrl>

#include <memory>

class QLocalServer;
class QLockFile;

/// The process's application object; one primary instance per user, later starts
/// run as secondaries that hand their arguments to it. The instance that holds a lock
/// file (named after the user, the organisation and the application name) is the
/// primary; it listens on a local socket of the same name for the secondaries' messages.
class Application : public QApplication
{
    Q_OBJECT

public:
    /// The organisation and application names must be set before.
    Application(int& argc, char** argv);
    ~Application() override;

    bool isPrimary() const { return m_server != nullptr; }
    bool isSecondary() const { return !isPrimary(); }
    /// From a secondary: sends @p message to the primary; false when none took it in time.
    bool sendMessage(const QByteArray& message, int timeout = 100);

    bool event(QEvent* event) override;
    static bool MacOS_getIsThemeDark();

Q_SIGNALS:
    void MacDockIconClicked();
    void MacDockQuitClicked();
    void ApplicationActivated();
    void ApplicationDeactivated();
    void SystemOpenUrl(QUrl url);
    /// In the primary: a secondary sent @p message.
    void receivedMessage(quint32 instanceId, QByteArray message);

public Q_SLOTS:
    void onClickOnDockEvent();
    void onQuitClickOnDockEvent();

private:
    void acceptConnections();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    quint32 m_nextInstanceId = 1;
};
