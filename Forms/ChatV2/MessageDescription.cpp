#include "Forms/ChatV2/MessageDescription.h"

#include <QCoreApplication>
#include <QImageReader>

namespace MessageDescription {

std::optional<Description> describeEmoji(const MessageItem& item)
{
    const QList<AttachmentItem> files = item.files();
    if (files.size() == 1) {
        const AttachmentItem& file = files.first();
        const QString type = file.mimeType();
        if (QImageReader::supportedMimeTypes().contains(type.toUtf8())) {
            return Description { QStringLiteral("\U0001F5BC"),
                QCoreApplication::translate("MessageDescription", "Image") };
        }
        if (type.startsWith(QLatin1String("video/"))) {
            return Description { QStringLiteral("\U0001F3AC"),
                QCoreApplication::translate("MessageDescription", "Video") };
        }
        if (type.startsWith(QLatin1String("audio/"))) {
            return file.isVoiceMessage() ? Description { QStringLiteral("\U0001F3A4"),
                QCoreApplication::translate("MessageDescription", "Voice Message") }
                                         : Description { QStringLiteral("\U0001F3B5"),
                                               QCoreApplication::translate("MessageDescription", "Audio") };
        }
    }
    if (!files.isEmpty()) {
        return Description { QStringLiteral("\U0001F4CE"),
            QCoreApplication::translate("MessageDescription", "%n File(s)", nullptr, files.size()) };
    }
    if (!item.links().isEmpty()) {
        return Description { QStringLiteral("\U0001F517"),
            QCoreApplication::translate("MessageDescription", "%n Link(s)", nullptr, item.links().size()) };
    }
    return std::nullopt;
}

} // namespace MessageDescription
