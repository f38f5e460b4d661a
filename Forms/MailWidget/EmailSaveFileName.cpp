#include "Forms/MailWidget/EmailSaveFileName.h"

#include "Utils/FileSystemUtils.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace EmailSaveFileName {

namespace {

/// Most file systems take 255 bytes for a name; the suffix needs 4 of them.
constexpr int MaxStemBytes = 255 - 4;

bool isLeftOut(QChar c)
{
    static const QString forbidden = QStringLiteral(":/\\*?\"<>|");
    return forbidden.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

QString trimmed(QString stem)
{
    int begin = 0;
    while (begin < stem.size() && (stem.at(begin) == QLatin1Char('.') || stem.at(begin).isSpace())) {
        ++begin;
    }
    int end = stem.size();
    while (end > begin && (stem.at(end - 1) == QLatin1Char('.') || stem.at(end - 1).isSpace())) {
        --end;
    }
    return stem.mid(begin, end - begin);
}

} // namespace

QString fromSubject(const QString& subject)
{
    QString stem;
    stem.reserve(subject.size());
    for (const QChar c : subject) {
        if (!isLeftOut(c)) {
            stem.append(c);
        }
    }
    stem = trimmed(stem);
    // Cut by whole characters so that a surrogate pair is never split.
    while (stem.toUtf8().size() > MaxStemBytes) {
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
        stem = trimmed(stem);
    }
    if (stem.isEmpty()) {
        return QStringLiteral("message.eml");
    }
    return stem + QStringLiteral(".eml");
}

bool hasEmlSuffix(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("eml"), Qt::CaseInsensitive) == 0;
}

QString withEmlSuffix(const QString& path)
{
    return hasEmlSuffix(path) ? path : path + QStringLiteral(".eml");
}

QString reserveFreePath(const QDir& folder, const QString& fileName)
{
    if (!folder.exists()) {
        return QString();
    }
    // Another process may take the free name between the search and the creation; the
    // search then runs again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = AppUtils::FileSystem::downloadFilepath(folder, fileName);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return path;
        }
        if (!QFileInfo(path).exists()) {
            return QString();
        }
    }
    return QString();
}

} // namespace EmailSaveFileName
