#pragma once

#include <QMetaObject>
#include <QObject>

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
        const QMetaObject::Connection guarded = QObject::connect(sender, signal, receiver, slot, type);
        if (!guarded) {
            return guarded;
        }
        auto* own = new QMetaObject::Connection();
        ConnectJanitor* janitor = make(guarded, own);
        *own = QObject::connect(sender, signal, janitor, &ConnectJanitor::cleanup);
        janitor->watchSender(sender);
        return guarded;
    }

public Q_SLOTS:
    /// Undoes the guarded connection and the janitor's own, then deletes the janitor at once.
    void cleanup();

private:
    void watchSender(const QObject* sender);

    QMetaObject::Connection m_connection;
    QMetaObject::Connection* m_own = nullptr;
};
