#pragma once

// The memory figures the benchmarks print: fields of a process's status, and a fresh peak.

#include <QByteArray>
#include <QFile>
#include <QString>

/// A field of /proc/<pid>/status in KiB ("VmRSS:", "VmHWM:"), of this process when @p pid is
/// 0; -1 when it cannot be read.
inline long statusKiB(const char* field, qint64 pid = 0)
{
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status") : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

/// Starts the peak (VmHWM) afresh from the present resident size; false when the kernel
/// does not allow it.
inline bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
