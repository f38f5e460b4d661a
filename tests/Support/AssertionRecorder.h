#pragma once

// The messages written while a recorder lives, for tests that show a path writes no fault:
// the non-aborting assertion reports ("Assertion Failed!" on the default logging category),
// or every message (QML script errors among them).

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace TestSupport {

/// Records the assertion reports made while it lives.
class AssertionRecorder
{
public:
    AssertionRecorder() { s_previous = qInstallMessageHandler(&AssertionRecorder::handle); }
    ~AssertionRecorder() { qInstallMessageHandler(s_previous); }
    static QStringList& reports()
    {
        static QStringList seen;
        return seen;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(QLatin1String("Assertion Failed!")))
            reports() << message;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

/// Records every message written while it lives, from any thread; the messages go on to the
/// handler before.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        {
            const QMutexLocker locker(&s_lock);
            seen().clear();
        }
        s_previous = qInstallMessageHandler(&MessageRecorder::handle);
    }
    ~MessageRecorder() { qInstallMessageHandler(s_previous); }
    /// The messages recorded so far that contain @p text.
    static QStringList matching(const QString& text)
    {
        const QMutexLocker locker(&s_lock);
        return seen().filter(text);
    }

private:
    static QStringList& seen()
    {
        static QStringList messages;
        return messages;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            const QMutexLocker locker(&s_lock);
            seen() << message;
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_lock;
};

} // namespace TestSupport
