/*
 * Reads the Linux distribution's name and identifier from the os-release file, once, when the
 * shared instance is first requested. The constructor sets generic defaults before parsing, so a
 * missing file, an unreadable one or an absent key leaves usable values behind.
 */
#include "LibCore/OSRelease.h"

#include <QDebug>
#include <QFile>

namespace LibCore {

OSRelease* OSRelease::Instance()
{
    // Built on the first call, thread-safe under C++11; later changes to the file go unnoticed.
    static OSRelease instance(systemFilePath());
    return &instance;
}

QString OSRelease::systemFilePath()
{
    // Order matters: the copy under /etc wins when both exist. With neither, the empty result
    // makes read() warn and return.
    for (const char* path : { "/etc/os-release", "/usr/lib/os-release" }) {
        const QString candidate = QString::fromLatin1(path);
        if (QFile::exists(candidate)) {
            return candidate;
        }
    }
    return QString();
}

OSRelease::OSRelease(const QString& filePath)
    : _name(QStringLiteral("Linux"))
    , _id(QStringLiteral("linux"))
    , _prettyName(QStringLiteral("Linux"))
{
    read(filePath);
}

void OSRelease::read(const QString& filePath)
{
    if (filePath.isEmpty()) {
        qWarning() << "Failed to find 'os-release' file";
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Failed to open 'os-release' file. Error:" << file.errorString();
        return;
    }
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine().trimmed();
        // Decoded up to a zero byte, if the line holds one.
        const QString line = QString::fromUtf8(raw.constData());
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('='));
        // Exactly one equals sign is accepted: KEY=a=b splits into three parts and is skipped with
        // a warning, as is a line without any. If a key is repeated, its last line wins.
        if (parts.size() != 2) {
            qWarning() << "Unexpected/invalid os-release line:" << line;
            continue;
        }
        const QString& key = parts.at(0);
        const QString value = parts.at(1).trimmed();
        if (key == QLatin1String("NAME")) {
            _name = value;
        } else if (key == QLatin1String("ID")) {
            _id = value;
        } else if (key == QLatin1String("PRETTY_NAME")) {
            _prettyName = value;
        }
    }
}

bool OSRelease::isAstra() const
{
    int cached = _isAstra.load();
    // A negative value means not yet determined; the answer is then kept as 1 or 0, sparing later
    // calls the string comparison.
    if (cached < 0) {
        cached = _id == QLatin1String("astra") ? 1 : 0;
        _isAstra.store(cached);
    }
    return cached == 1;
}

} // namespace LibCore
