#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>

/// One-shot signal connections: the connection made by weakConnect() is undone
/// right after the signal's first emission. The janitor that undoes it has no
/// parent and deletes itself when the signal fires or when the sender is
/// destroyed without firing, whichever comes first.
///
///     ConnectJanitor::weakConnect(reply, &QNetworkReply::finished, this, &Widget::onFirstReply);
class ConnectJanitor : public QObject
{
    Q_OBJECT

public:
    /// @p own holds the janitor's own connection to the signal; the janitor takes ownership of it.
    ConnectJanitor(const QMetaObject::Connection& connection, QMetaObject::Connection* own, QObject* parent = nullptr);
    ~ConnectJanitor() override;

    /// A new janitor without a parent.
    static ConnectJanitor* make(const QMetaObject::Connection& connection, QMetaObject::Connection* own);

    /// Connects @p signal of @p sender to @p method of @p receiver (SIGNAL()/SLOT() strings)
    /// for the first emission only; returns that connection (invalid when connect failed).
    static QMetaObject::Connection weakConnect(const QObject* sender, const char* signal, const QObject* receiver,
        const char* method, Qt::ConnectionType type = Qt::AutoConnection);

    /// The same with a pointer-to-member signal and a receiver's member function or a functor.
    template <typename Signal, typename Receiver, typename Slot>
    static QMetaObject::Connection weakConnect(const typename QtPrivate::FunctionPointer<Signal>::Object* sender,
        Signal signal, const Receiver* receiver, Slot slot, Qt::ConnectionType type = Qt::AutoConnection)
    {
        return guard(sender, QObject::connect(sender, signal, receiver, slot, type), [&](ConnectJanitor* janitor) {
            return QObject::connect(sender, signal, janitor, &ConnectJanitor::cleanup);
        });
    }

public Q_SLOTS:
    /// Undoes the guarded connection and the janitor's own, then deletes the janitor at once.
    void cleanup();

private:
    /// Gives a valid @p guarded connection a janitor; @p connectJanitor connects the
    /// same signal to the janitor's cleanup() and returns that connection.
    static QMetaObject::Connection guard(const QObject* sender, const QMetaObject::Connection& guarded,
        const std::function<QMetaObject::Connection(ConnectJanitor*)>& connectJanitor);

    QMetaObject::Connection m_connection;
    QMetaObject::Connection* m_own = nullptr;
};
