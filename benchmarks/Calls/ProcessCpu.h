#pragma once

// The CPU time of a process, for the call benchmarks' floors and clients.

#include <QFile>
#include <QList>

#include <unistd.h>

/// The user and system CPU time of process @p pid so far, in milliseconds; 0 when it is gone.
inline double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
