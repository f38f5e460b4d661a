#include "FileColumns.h"

namespace ChatDatabase::FileColumns {

void setMessageId(File& file, const QVariant& value)
{
    file.messageId = value.toLongLong();
}
void setName(File& file, const QVariant& value)
{
    file.attachment.name = value.toString();
}
void setSize(File& file, const QVariant& value)
{
    file.attachment.size = value.toLongLong();
}
void setId(File& file, const QVariant& value)
{
    file.attachment.fileId = value.toString();
}
void setMimeType(File& file, const QVariant& value)
{
    file.attachment.type = value.toString();
}

void setAudioMessage(File& file, const QVariant& value)
{
    if (!value.isNull()) {
        file.attachment.audioMessage = value.toBool();
    }
}

void setWidth(File& file, const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    if (!file.attachment.dimensions) {
        file.attachment.dimensions = QSize(-1, -1);
    }
    file.attachment.dimensions->setWidth(value.toInt());
}

void setHeight(File& file, const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    if (!file.attachment.dimensions) {
        file.attachment.dimensions = QSize(-1, -1);
    }
    file.attachment.dimensions->setHeight(value.toInt());
}

void setThumbnailSource(File& file, const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    if (!file.attachment.thumbnail) {
        file.attachment.thumbnail = ChatV2::Thumbnail(QString(""), QString(""));
    }
    file.attachment.thumbnail->first = value.toString();
}

void setThumbnailType(File& file, const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    if (!file.attachment.thumbnail) {
        file.attachment.thumbnail = ChatV2::Thumbnail(QString(""), QString(""));
    }
    file.attachment.thumbnail->second = value.toString();
}

QVariant audioMessage(const File& file)
{
    return file.attachment.audioMessage ? QVariant(*file.attachment.audioMessage) : QVariant(QVariant::Bool);
}
QVariant width(const File& file)
{
    return file.attachment.dimensions ? QVariant(file.attachment.dimensions->width()) : QVariant(QVariant::UInt);
}
QVariant height(const File& file)
{
    return file.attachment.dimensions ? QVariant(file.attachment.dimensions->height()) : QVariant(QVariant::UInt);
}
QVariant thumbnailSource(const File& file)
{
    return file.attachment.thumbnail ? QVariant(file.attachment.thumbnail->first) : QVariant(QVariant::String);
}
QVariant thumbnailType(const File& file)
{
    return file.attachment.thumbnail ? QVariant(file.attachment.thumbnail->second) : QVariant(QVariant::String);
}

} // namespace ChatDatabase::FileColumns
