#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <type_traits>

/// A signal spy for signals emitted on another thread (a reader's, on the agent's worker):
/// each emission is queued to the spy's thread and kept there, so the test reads what it got
/// on its own thread. QSignalSpy appends on the emitting thread, under no lock.
class QueuedSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template <typename Sender, typename Signal>
    QueuedSpy(const Sender* sender, Signal signal)
    {
        connectTo(sender, signal);
    }

    int count() const { return QList<QList<QVariant>>::count(); }

private:
    template <typename Sender, typename Owner, typename... Args>
    void connectTo(const Sender* sender, void (Owner::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... args) { append(QList<QVariant> { QVariant::fromValue(std::decay_t<Args>(args))... }); },
            Qt::QueuedConnection);
    }
};
