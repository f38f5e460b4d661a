#include "FileDbProvider.h"

#include "Forms/ChatV2/Database/FileColumns.h"

using namespace ChatDatabase;

FileDbProvider::FileDbProvider(const QString& chatName, QSqlDatabase database)
    : DbProvider<File>(QStringLiteral("File"), database)
    , m_chatName(chatName)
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

bool FileDbProvider::remove(const QList<qint64>& messageIds)
{
    QList<QVariant> values { m_chatName };
    for (const qint64 id : messageIds) {
        values.append(static_cast<qlonglong>(id));
    }
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" IN (%2);")
            .arg(_composer.escapedTableName(),
                SqlQueryComposer::generatePositionalValues(messageIds.size(), QLatin1Char(','))),
        values);
}

bool FileDbProvider::remove(qint64 messageId)
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" = ?;")
                                     .arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(messageId) });
}

bool FileDbProvider::removeLess(qint64 messageId)
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" < ?;")
                                     .arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(messageId) });
}

bool FileDbProvider::removeAll()
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ?;").arg(_composer.escapedTableName()), { m_chatName });
}

bool FileDbProvider::remove(const QString& chatName)
{
    return DbProvider<File>::remove(qMakePair(QStringLiteral("ChatName"), QVariant(chatName)));
}

QVector<QSharedPointer<File>> FileDbProvider::select() const
{
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? ORDER BY \"MessageId\" DESC;")
                               .arg(_composer.escapedTableName()),
        { m_chatName });
}

QVector<QSharedPointer<File>> FileDbProvider::select(qint64 messageId) const
{
    return execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" = ? ORDER BY \"MessageId\" DESC, "
                       "rowid;")
            .arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(messageId) });
}
