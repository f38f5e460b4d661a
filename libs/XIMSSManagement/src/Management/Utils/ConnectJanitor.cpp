#include "Utils/ConnectJanitor.h"

ConnectJanitor::ConnectJanitor(const QMetaObject::Connection& connection, QMetaObject::Connection* own, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_own(own)
{
}

ConnectJanitor::~ConnectJanitor()
{
    delete m_own;
}

ConnectJanitor* ConnectJanitor::make(const QMetaObject::Connection& connection, QMetaObject::Connection* own)
{
    return new ConnectJanitor(connection, own, nullptr);
}

QMetaObject::Connection ConnectJanitor::weakConnect(
    const QObject* sender, const char* signal, const QObject* receiver, const char* method, Qt::ConnectionType type)
{
    // The guarded connection comes first, so at the first (direct) emission
    // the receiver runs before the janitor undoes the connection.
    return guard(sender, QObject::connect(sender, signal, receiver, method, type),
        [&](ConnectJanitor* janitor) { return QObject::connect(sender, signal, janitor, SLOT(cleanup())); });
}

QMetaObject::Connection ConnectJanitor::guard(const QObject* sender, const QMetaObject::Connection& guarded,
    const std::function<QMetaObject::Connection(ConnectJanitor*)>& connectJanitor)
{
    if (!guarded) {
        return guarded;
    }
    auto* own = new QMetaObject::Connection();
    ConnectJanitor* janitor = make(guarded, own);
    *own = connectJanitor(janitor);
    // A sender that dies without emitting would otherwise leave the janitor behind for good.
    QObject::connect(sender, &QObject::destroyed, janitor, &ConnectJanitor::cleanup);
    return guarded;
}

void ConnectJanitor::cleanup()
{
    QObject::disconnect(m_connection);
    if (m_own) {
        QObject::disconnect(*m_own);
    }
    delete this;
}
