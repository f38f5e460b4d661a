#pragma once

#include <QMutex>
#include <QVector>
#include <QWaitCondition>

#include <memory>
#include <utility>

class QObject;

/// The way in of a folder reader's request completions and report callbacks, which run on
/// the account's worker while the reader lives on its owner's thread.
///
/// A callback runs only through a Pass, and only while the gate is open. Once the owner
/// retires the reader (a folder that goes: a subscription dropped, a folder removed), no
/// callback gets in any more, and the reader is deleted (deleteLater()) when the last one
/// inside has left: at once when none is inside, otherwise by that last one as it leaves.
/// The owner never waits for the worker, and a callback never meets a reader freed under
/// it. A reader deleted directly (its owner's teardown) closes the gate first thing in its
/// destructor, which waits for the callbacks inside on other threads to leave.
///
/// The gate's lock guards only its counters: no callback runs under it and nothing is told
/// under it (a deleteLater() is a posted event). The gate is shared by the callbacks that
/// hold it, so it outlives the reader.
class ReaderGate
{
public:
    explicit ReaderGate(QObject* reader);

    ReaderGate(const ReaderGate&) = delete;
    ReaderGate& operator=(const ReaderGate&) = delete;

    /// Holds the gate while a callback runs; false (nothing to run) once the gate is shut.
    class Pass
    {
    public:
        explicit Pass(std::shared_ptr<ReaderGate> gate);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return m_inside; }

    private:
        std::shared_ptr<ReaderGate> m_gate;
        bool m_inside = false;
    };

    /// On the reader's thread: shuts the gate and deletes the reader once nobody is inside.
    void retire();
    /// Shuts the gate and waits until every callback inside on another thread has left (one
    /// on this thread, further up its own stack, is not waited for). For the reader's
    /// destructor: afterwards no callback touches it.
    void close();
    /// True once the gate is shut.
    bool isShut() const;

private:
    bool enter();
    void leave();
    /// Callbacks inside on threads other than the caller's; under m_lock.
    bool othersInside() const;

    mutable QMutex m_lock;
    QWaitCondition m_left;
    QObject* m_reader;
    /// The thread of each callback inside (one entry per nesting).
    QVector<void*> m_inside;
    bool m_shut = false;
    bool m_deleteWhenEmpty = false;
};

/// Wraps @p step so that it runs only through @p gate's Pass: the form every request
/// completion and report callback of a reader takes.
template <typename Step>
auto throughGate(std::shared_ptr<ReaderGate> gate, Step step)
{
    return [gate = std::move(gate), step = std::move(step)](auto&&... arguments) {
        const ReaderGate::Pass pass(gate);
        if (pass) {
            step(std::forward<decltype(arguments)>(arguments)...);
        }
    };
}
