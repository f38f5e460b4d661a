#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QSize>
#include <QString>

#include <optional>

namespace ChatV2 {

/// The thumbnail of an attachment as the server sends it: the data, then its MIME type.
using Thumbnail = QPair<QString, QString>;

/// A file of a message as the server describes it.
struct Attachment
{
    QString name;
    /// Bytes.
    qint64 size = 0;
    /// The server's id of the stored file, used to download it.
    QString fileId;
    /// MIME type.
    QString type;
    /// The pixel size of an image or video, present only when the server gave both sides.
    std::optional<QSize> dimensions;
    /// Present (and true) for a voice message.
    std::optional<bool> audioMessage;
    std::optional<Thumbnail> thumbnail;

    bool operator==(const Attachment& other) const
    {
        return name == other.name && size == other.size && fileId == other.fileId && type == other.type
            && dimensions == other.dimensions && audioMessage == other.audioMessage && thumbnail == other.thumbnail;
    }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Attachment)
