#include "FileViewDbProvider.h"

#include "Forms/ChatV2/Database/FileColumns.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace ChatDatabase;

namespace {

const char* const CreateView = R"(CREATE VIEW IF NOT EXISTS FileView AS
           SELECT File.ChatName,
                  File.MessageId,
                  File.Name,
                  File.Size,
                  File.Id,
                  File.MimeType,
                  Message.Date,
                  Message.RealName,
                  File.AudioMessage,
                  File.Width,
                  File.Height
           FROM FILE
           INNER JOIN
             (SELECT *
              FROM Message
              WHERE ServiceOperation IS NULL) AS Message ON File.MessageId = Message.Id
           AND File.ChatName = Message.ChatName;)";

// %1 the view, %2 the condition. The inner query keeps the rows of the messages that the first
// `limit` matching rows touch: the page's last message comes whole.
const char* const Page = R"(SELECT File.*
            FROM (
              SELECT DISTINCT *
              FROM %1
              WHERE %2 AND "MessageId" >= (
                SELECT min(MessageId) FROM (
                  SELECT "MessageId" FROM %1 WHERE %2
                  ORDER BY MessageId DESC, Id DESC
                  LIMIT ?))
              ORDER BY MessageId DESC, Id DESC
            ) File
            JOIN "Message"
            ON File.MessageId = Message.Id AND File.ChatName = Message.ChatName
            ORDER BY File.MessageId DESC, File.Id DESC;)";

QString marks(int count)
{
    return SqlQueryComposer::generatePositionalValues(count, QLatin1Char(','));
}

} // namespace

FileViewDbProvider::FileViewDbProvider(const QString& chatName, QSqlDatabase database)
    : DbProvider<FileExt>(QStringLiteral("FileView"), database)
    , m_chatName(chatName)
{
    const auto fileColumn = [this](const char* name, void (*set)(File&, const QVariant&)) {
        mapField(
            QString::fromLatin1(name), [this, set](const QVariant& v) { set(_object->file, v); },
            [] { return QVariant(); });
    };
    mapField(
        QStringLiteral("ChatName"), [](const QVariant&) {}, [] { return QVariant(); });
    fileColumn("MessageId", &FileColumns::setMessageId);
    fileColumn("Name", &FileColumns::setName);
    fileColumn("Size", &FileColumns::setSize);
    fileColumn("Id", &FileColumns::setId);
    fileColumn("MimeType", &FileColumns::setMimeType);
    mapField(
        QStringLiteral("Date"), [this](const QVariant& v) { _object->date = v.toDateTime(); },
        [] { return QVariant(); });
    mapField(
        QStringLiteral("RealName"), [this](const QVariant& v) { _object->realName = v.toString(); },
        [] { return QVariant(); });
    fileColumn("AudioMessage", &FileColumns::setAudioMessage);
    fileColumn("Width", &FileColumns::setWidth);
    fileColumn("Height", &FileColumns::setHeight);
}

FileViewDbProvider::~FileViewDbProvider() = default;

bool FileViewDbProvider::prepare()
{
    _object = QSharedPointer<FileExt>::create();
    QSqlQuery query(_database);
    return query.exec(QString::fromLatin1(CreateView)) && !query.lastError().isValid();
}

int FileViewDbProvider::count() const
{
    return static_cast<int>(selectCount(qMakePair(QStringLiteral("ChatName"), QVariant(m_chatName))));
}

QVector<QSharedPointer<FileExt>> FileViewDbProvider::selectIncludingTypes(
    qint64 messageId, const QList<QString>& types, int limit)
{
    QList<QVariant> values { m_chatName };
    for (const QString& type : types) {
        values.append(type);
    }
    values.append(static_cast<qlonglong>(messageId));
    return selectPage(
        QStringLiteral("\"ChatName\" = ? AND \"MimeType\" IN (%1) AND \"MessageId\" < ?").arg(marks(types.size())),
        values, limit);
}

QVector<QSharedPointer<FileExt>> FileViewDbProvider::selectWithConfig(const SelectConfig& config)
{
    QString condition = QStringLiteral("\"ChatName\" = ? AND \"MessageID\" < ?");
    QList<QVariant> values { m_chatName, static_cast<qlonglong>(config.messageId) };
    if (config.includedTypes) {
        condition += QStringLiteral(" AND \"MimeType\" IN (%1)").arg(marks(config.includedTypes->size()));
        for (const QString& type : *config.includedTypes) {
            values.append(type);
        }
    }
    if (config.excludedTypes) {
        condition += QStringLiteral(" AND \"MimeType\" NOT IN (%1)").arg(marks(config.excludedTypes->size()));
        for (const QString& type : *config.excludedTypes) {
            values.append(type);
        }
    }
    if (config.audioMessage) {
        condition += *config.audioMessage ? QStringLiteral(" AND \"AudioMessage\" = 1")
                                          : QStringLiteral(" AND \"AudioMessage\" IS NULL");
    }
    return selectPage(condition, values, config.limit);
}

QVector<QSharedPointer<FileExt>> FileViewDbProvider::selectPage(
    const QString& condition, QList<QVariant> values, int limit)
{
    // The condition stands twice: for the page, and for the rows that fix its last message.
    QList<QVariant> bound = values;
    bound.append(values);
    bound.append(limit);
    return execMultiSelect(QString::fromLatin1(Page).arg(_composer.escapedTableName(), condition), bound);
}
