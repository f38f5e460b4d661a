#pragma once

// Every message that Qt's logging gets while it lives, from any thread, as "<type> <text>"
// (type: D, W, C, F, I); the messages are kept here and go nowhere else.

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace TestLog {

class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker lock(&mutex());
        texts().clear();
        m_previous = qInstallMessageHandler(&record);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return texts();
    }
    /// The lines that hold @p text.
    QStringList matching(const QString& text) const { return lines().filter(text); }
    /// The texts of the warnings, without their type.
    QStringList warnings() const
    {
        QStringList found;
        for (const QString& line : lines()) {
            if (line.startsWith(QLatin1String("W "))) {
                found << line.mid(2);
            }
        }
        return found;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& texts()
    {
        static QStringList t;
        return t;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        static const char* const letters[] = { "D", "W", "C", "F", "I" };
        QMutexLocker lock(&mutex());
        texts() << QString::fromLatin1(letters[type]) + QLatin1Char(' ') + text;
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace TestLog
