#include "FileDbProvider.h"

#include "Forms/ChatV2/Database/FileColumns.h"

using namespace ChatDatabase;

FileDbProvider::FileDbProvider(const QString& chatName, QSqlDatabase database)
    : MessagePartsDbProvider<File>(QStringLiteral("File"), chatName, database)
{
    const auto column = [this](const char* name, void (*set)(File&, const QVariant&), std::function<QVariant()> get,
                            bool notNull) {
        mapField(
            QString::fromLatin1(name), [this, set](const QVariant& v) { set(*_object, v); }, std::move(get), notNull);
    };
    column(
        "ChatName", [](File&, const QVariant&) {}, [this] { return QVariant(m_chatName); }, true);
    column(
        "MessageId", &FileColumns::setMessageId,
        [this] { return QVariant(static_cast<qlonglong>(_object->messageId)); }, true);
    column(
        "Name", &FileColumns::setName, [this] { return QVariant(_object->attachment.name); }, true);
    column(
        "Size", &FileColumns::setSize, [this] { return QVariant(static_cast<qlonglong>(_object->attachment.size)); },
        true);
    column(
        "Id", &FileColumns::setId, [this] { return QVariant(_object->attachment.fileId); }, true);
    column(
        "MimeType", &FileColumns::setMimeType, [this] { return QVariant(_object->attachment.type); }, true);
    column(
        "AudioMessage", &FileColumns::setAudioMessage, [this] { return FileColumns::audioMessage(*_object); }, false);
    column(
        "Width", &FileColumns::setWidth, [this] { return FileColumns::width(*_object); }, false);
    column(
        "Height", &FileColumns::setHeight, [this] { return FileColumns::height(*_object); }, false);
    column(
        "ThumbnailSource", &FileColumns::setThumbnailSource, [this] { return FileColumns::thumbnailSource(*_object); },
        false);
    column(
        "ThumbnailType", &FileColumns::setThumbnailType, [this] { return FileColumns::thumbnailType(*_object); },
        false);
    _composer.setUniqueFields({ QStringLiteral("ChatName"), QStringLiteral("MessageId"), QStringLiteral("Id") });
}

FileDbProvider::~FileDbProvider() = default;
