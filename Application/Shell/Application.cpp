#include "Application/Shell/Application.h"

#include <LibUi/PlatformIntegration.h>

#include <QCryptographicHash>
#include <QDir>
#include <QKeySequence>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString instanceKey()
{
    // One instance per user and home folder (the data folder lives in the home folder).
    const QByteArray seed = QCoreApplication::organizationName().toUtf8() + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + qgetenv("USER") + '\n' + QDir::homePath().toUtf8();
    return QStringLiteral("maerlune-")
        + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(24));
}

// A message is at most this long; a peer that sends more is cut off.
constexpr qint64 maximumMessageSize = 1 << 20;

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_key(instanceKey())
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + m_key + QStringLiteral(".lock"));
    // A lock left by a process that died is taken over (QLockFile checks its process id).
    if (!m_lock->tryLock(0))
        return;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_key);
    if (!server->listen(m_key)) {
        qWarning().noquote() << "Listening for later starts failed:" << server->errorString();
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &Application::acceptConnections);
}

Application::~Application()
{
    // What was let go of with deleteLater() once the main loop had ended (the chats page's
    // shared QML engine among it) goes now, while the application is whole: left to the
    // application's own end, an engine with an image reader thread waited for that thread
    // for ever.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_server)
        m_server->close();
    m_lock.reset();
}

void Application::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const quint32 id = m_nextInstanceId++;
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > maximumMessageSize)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer, id] {
            buffer->append(socket->readAll());
            socket->deleteLater();
            if (buffer->size() <= maximumMessageSize)
                emit receivedMessage(id, *buffer);
        });
    }
}

bool Application::sendMessage(const QByteArray& message, int timeout)
{
    if (isPrimary())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(timeout))
        return false;
    socket.write(message);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(timeout);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeout);
    return written;
}

bool Application::event(QEvent* event)
{
    return QApplication::event(event);
}

bool Application::MacOS_getIsThemeDark()
{
    return false;
}

void Application::onClickOnDockEvent()
{
    emit MacDockIconClicked();
}

void Application::onQuitClickOnDockEvent()
{
    static const QKeySequence quit(QKeySequence::Quit);
    const QString text = tr("Hold %1 to Quit").arg(quit.toString(QKeySequence::NativeText));
    if (LibUi::PlatformIntegration::Instance()->confirmQuit(text))
        emit MacDockQuitClicked();
}
