/*
 * Works out where an attachment is stored, from the chat's name, the file id and a cleaned file
 * name. The same input gives the same path, so a later lookup finds an earlier download without
 * any record of it.
 */
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int MaxNameBytes = 255;

/// The longest prefix of @p text whose UTF-8 form has at most @p bytes bytes.
QString cutToBytes(const QString& text, int bytes)
{
    QString result;
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is measured and copied as one character, since half of it has no valid
        // UTF-8 form.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int size = text.mid(i, width).toUtf8().size();
        if (used + size > bytes) {
            break;
        }
        result += text.mid(i, width);
        used += size;
        i += width - 1;
    }
    return result;
}

} // namespace

namespace DownloadTarget {

QString baseFolder()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString folder = QDir(root).filePath(QStringLiteral("MaerluneStorage"));
    QDir().mkpath(folder);
    // mkpath leaves an existing folder's permissions alone, so they are set on each call.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString safeFileName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool bad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f;
        safe += bad ? QLatin1Char('_') : c;
    }
    safe = safe.trimmed();
    // "." and ".." would name the folder itself or its parent.
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..")) {
        safe = QStringLiteral("attachment");
    }
    if (safe.toUtf8().size() > MaxNameBytes) {
        const int dot = safe.lastIndexOf(QLatin1Char('.'));
        // The extension counts with its dot, up to 16 UTF-16 units, and a leading dot starts none.
        // For 300 letters and ".pdf", 251 letters stay, and with the 4 bytes of ".pdf" that makes
        // 255.
        const QString extension = dot > 0 && safe.size() - dot <= 16 ? safe.mid(dot) : QString();
        safe = cutToBytes(safe.left(safe.size() - extension.size()), MaxNameBytes - extension.toUtf8().size())
            + extension;
    }
    return safe;
}

namespace {

QString folderFor(const QString& chatName, const ChatV2::Attachment& attachment)
{
    // The zero byte keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same key.
    const QByteArray key = chatName.toUtf8() + '\0' + attachment.fileId.toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
    return QDir(baseFolder()).filePath(hash);
}

} // namespace

QString pathFor(const QString& chatName, const ChatV2::Attachment& attachment)
{
    const QString folder = folderFor(chatName, attachment);
    QDir().mkpath(folder);
    return QDir(folder).filePath(safeFileName(attachment.name));
}

QString existingPathFor(const QString& chatName, const ChatV2::Attachment& attachment)
{
    const QString path = QDir(folderFor(chatName, attachment)).filePath(safeFileName(attachment.name));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace DownloadTarget
