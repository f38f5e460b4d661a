#pragma once

// The attachments an action carries to the server, with the JSON form the action tables
// keep them in: a present list is a compact JSON array (an empty one "[]"), an absent list
// SQL NULL. A stored list with no element reads back absent, as does a text that is no JSON.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace TasksUi {

/// A file on this computer, or one already uploaded from it.
struct LocalFile
{
    /// The local path, or the file name once the file was uploaded.
    QString path;
    qint64 size = 0;
    /// What the server named the finished upload; absent while the file still has to go.
    /// Not stored in the JSON form.
    std::optional<QString> uploadId;

    static QVariant ToDatabaseJson(const std::optional<QList<LocalFile>>& files);
    static std::optional<QList<LocalFile>> FromDatabaseJson(const QVariant& value);
};

/// A MIME part of a message already on the server.
struct CopyFile
{
    QString fileName;
    /// Estimated size in bytes.
    qint64 size = 0;
    /// The folder of the message that holds the part.
    QString mailbox;
    qint64 uid = 0;
    QString partId;

    static QVariant ToDatabaseJson(const std::optional<QList<CopyFile>>& files);
    static std::optional<QList<CopyFile>> FromDatabaseJson(const QVariant& value);
};

/// A file of the server's file storage.
struct CloudFile
{
    QString path;
    qint64 size = 0;

    static QVariant ToDatabaseJson(const std::optional<QList<CloudFile>>& files);
    static std::optional<QList<CloudFile>> FromDatabaseJson(const QVariant& value);
};

} // namespace TasksUi
