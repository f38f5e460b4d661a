/*
 * Reads and changes one chat's messages in a table that holds the rows of many chats. The
 * constructor maps each column to a setter and a getter on the current message, _object, which
 * serves whole rows; edits, pins and redactions instead update a few columns with statements of
 * their own. Values are bound by position, so each list of values must follow the order of the
 * marks in its SQL. Code that is about to replace stored rows with the service's copies has to
 * pass them through keepWrittenDates() first, or the written dates are lost.
 */
#include "MessageDbProvider.h"

#include "ChatV2/JsonHelpers.h"
#include "Forms/ChatV2/Database/ChatDatabaseSchema.h"
#include "Forms/ChatV2/Database/ColumnValues.h"
#include "Forms/ChatV2/Database/JsonColumns.h"
#include "LibAssertion/Assert.h"

#include <QCborArray>
#include <QCborMap>
#include <QDebug>
#include <QHash>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>

using namespace ChatDatabase;

namespace {

// Gives one value per id, in list order; callers append them after the values whose marks come
// earlier in the statement.
QList<QVariant> idValues(const QList<long long>& ids)
{
    QList<QVariant> values;
    for (const long long id : ids) {
        values.append(static_cast<qlonglong>(id));
    }
    return values;
}

// The count has to equal the number of ids bound, since each mark takes one value.
QString marks(int count)
{
    return SqlQueryComposer::generatePositionalValues(count, QLatin1Char(','));
}

} // namespace

MessageDbProvider::MessageDbProvider(const QString& chatName, QSqlDatabase database)
    : DbProvider<ChatV2::Message>(QStringLiteral("Message"), database)
    , m_chatName(chatName)
{
    using ChatV2::Message;
    // The original sender's user name decides for the four Forward columns: when it is empty they
    // are all written as NULL, even if a source chat or message id is set. The lambda looks at
    // _object when it is called, not when it is made.
    const auto hasForward = [this] { return !_object->origFrom.userName().isEmpty(); };
    mapField(
        QStringLiteral("Id"), [this](const QVariant& v) { _object->id = integerOr(v); },
        [this] { return QVariant(static_cast<qlonglong>(_object->id)); }, true);
    mapField(
        QStringLiteral("ChatName"), [this](const QVariant& v) { _object->chatName = v.toString(); },
        [this] { return QVariant(_object->chatName); }, true);
    mapField(
        QStringLiteral("UserName"), [this](const QVariant& v) { _object->sender.setUserName(v.toString()); },
        [this] { return QVariant(_object->sender.userName()); }, true);
    mapField(
        QStringLiteral("RealName"), [this](const QVariant& v) { _object->sender.setRealName(v.toString()); },
        [this] {
            const QString name = _object->sender.realName();
            return name.isEmpty() ? QVariant(QVariant::String) : QVariant(name);
        });
    mapField(
        QStringLiteral("Date"), [this](const QVariant& v) { _object->date = v.toDateTime(); },
        [this] { return QVariant(_object->date); }, true);
    mapField(
        QStringLiteral("EditDate"), [this](const QVariant& v) { _object->editDate = v.toDateTime(); },
        [this] { return QVariant(_object->editDate); });
    mapField(
        QStringLiteral("ReplyId"),
        [this](const QVariant& v) {
            // The column holds a JSON array although a message has a single reply id: 42 is stored
            // as [42] and read back from the first element. NULL or a broken value gives an empty
            // array and leaves replyId untouched.
            const QJsonArray array = JsonColumns::storedArray(v);
            if (!array.isEmpty()) {
                _object->replyId = ChatV2::JsonHelpers::toQInt64(array.first(), 0);
            }
        },
        [this] {
            // Zero and negative ids count as no reply and become NULL, not [0].
            if (_object->replyId <= 0) {
                return QVariant(QVariant::String);
            }
            return JsonColumns::arrayColumn(QCborArray { static_cast<qint64>(_object->replyId) }, QVariant::String);
        });
    mapField(
        QStringLiteral("ForwardUserName"),
        [this](const QVariant& v) {
            // NULL leaves the member as it is, so a message that was not forwarded keeps its
            // initial value; the other Forward columns do the same.
            if (!v.isNull()) {
                _object->origFrom.setUserName(v.toString());
            }
        },
        [this, hasForward] {
            return hasForward() ? QVariant(_object->origFrom.userName()) : QVariant(QVariant::String);
        });
    mapField(
        QStringLiteral("ForwardRealName"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->origFrom.setRealName(v.toString());
            }
        },
        [this, hasForward] {
            return hasForward() ? QVariant(_object->origFrom.realName()) : QVariant(QVariant::String);
        });
    mapField(
        QStringLiteral("Body"), [this](const QVariant& v) { _object->body = v.toString(); },
        [this] { return QVariant(_object->body); });
    mapField(
        QStringLiteral("ServiceOperation"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                // The column holds the operation's own object (its "type" and names).
                _object->serviceOperation = m_parser.fromJson<ChatV2::ServiceOperation>(JsonColumns::storedObject(v));
            }
        },
        [this] {
            // NULL is what marks an ordinary message: selectByFilter() tests this column for it,
            // so an invalid operation must not be written as an empty object, or the message would
            // drop out of searches.
            if (!_object->serviceOperation.isValid()) {
                return QVariant(QVariant::String);
            }
            return JsonColumns::objectColumn(QCborMap::fromVariantMap(_object->serviceOperation.attributes()));
        });
    mapField(
        QStringLiteral("IsDeleted"), [this](const QVariant& v) { _object->deleted = v.toBool(); },
        [this] { return QVariant(_object->deleted); });
    mapField(
        QStringLiteral("IsPinned"), [this](const QVariant& v) { _object->pinned = v.toBool(); },
        [this] { return QVariant(_object->pinned); });
    mapField(
        QStringLiteral("ForwardChatName"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->origChatName = v.toString();
            }
        },
        [this, hasForward] { return hasForward() ? QVariant(_object->origChatName) : QVariant(QVariant::String); });
    mapField(
        QStringLiteral("ForwardMessageID"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->origMsgId = integerOr(v);
            }
        },
        [this, hasForward] {
            return hasForward() ? QVariant(static_cast<qlonglong>(_object->origMsgId)) : QVariant(QVariant::LongLong);
        });
    // The client's own: written only through keepWrittenDates() and setWrittenDate(), so that a
    // row replaced by the service's copy (a history page, a pin) keeps it.
    mapField(
        QStringLiteral("WrittenDate"), [this](const QVariant& v) { _object->writtenDate = v.toDateTime(); },
        [this] { return QVariant(_object->writtenDate); });
    // The sender belongs to the key, so one id may stand in two rows of a chat. Statements that
    // match by chat and id alone, such as pin() and redact(), then act on both rows.
    _composer.setUniqueFields({ QStringLiteral("Id"), QStringLiteral("ChatName"), QStringLiteral("UserName") });
    // Every read is of one chat: a page (by id, newest first) and a search find that chat's rows
    // through this index, at the same cost whatever the other chats hold. The unique index
    // starts with the id, so a page through it walks every chat's higher ids first.
    _indexes.append({ DbIndexInfo(QStringLiteral("ChatName")), DbIndexInfo(QStringLiteral("Id")) });
}

MessageDbProvider::~MessageDbProvider() = default;

bool MessageDbProvider::prepare()
{
    // Columns are added only after the base class has prepared the table; if that fails, the
    // second step is skipped and the result is false.
    return DbProvider<ChatV2::Message>::prepare() && Schema::addMissingColumns(*this, database());
}

QSharedPointer<ChatV2::Message> MessageDbProvider::select(long long id) const
{
    return execSingleSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? AND \"Id\" = ?;").arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(id) });
}

QSharedPointer<ChatV2::Message> MessageDbProvider::selectLast()
{
    const auto rows = selectLast(1);
    return rows.isEmpty() ? QSharedPointer<ChatV2::Message>() : rows.first();
}

QVector<QSharedPointer<ChatV2::Message>> MessageDbProvider::selectLast(int count)
{
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? ORDER BY \"Id\" DESC LIMIT ?;")
                               .arg(_composer.escapedTableName()),
        { m_chatName, count });
}

QVector<QSharedPointer<ChatV2::Message>> MessageDbProvider::selectBefore(long long id, int count)
{
    // The bound is exclusive, so the lowest id of one page is the cursor for the next: with ids 1
    // to 10, selectLast(3) gives 10, 9, 8 and selectBefore(8, 3) gives 7, 6, 5.
    return execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? AND \"Id\" < ? ORDER BY \"Id\" DESC LIMIT ?;")
            .arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(id), count });
}

QVector<QSharedPointer<ChatV2::Message>> MessageDbProvider::selectBetween(long long first, long long last) const
{
    // Both ends are included. There is no ORDER BY, so a caller that needs an order must sort the
    // rows.
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? AND \"Id\" >= ? AND \"Id\" <= ?;")
                               .arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(first), static_cast<qlonglong>(last) });
}

QVector<QSharedPointer<ChatV2::Message>> MessageDbProvider::select(const QList<long long>& ids)
{
    // Ids without a stored row are missing from the result, which can therefore be shorter than
    // the list and need not follow its order.
    if (ids.isEmpty()) {
        return {};
    }
    QList<QVariant> values { m_chatName };
    values.append(idValues(ids));
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? AND \"Id\" IN (%2);")
                               .arg(_composer.escapedTableName(), marks(ids.size())),
        values);
}

QVector<QSharedPointer<ChatV2::Message>> MessageDbProvider::selectByFilter(const QString& text)
{
    LIB_ASSERT(!text.isEmpty(), "Pattern is empty!");
    // An empty text would make the pattern "%%", which matches every body that is not NULL.
    if (text.isEmpty()) {
        return {};
    }
    QString escaped = text;
    // The slash is the escape sign and must be doubled first; done later, it would also double the
    // slashes put before '%' and '_'. For example, "5%_a/b" becomes "5%_a//b", then "5/%_a//b",
    // then "5/%/_a//b".
    escaped.replace(QLatin1Char('/'), QLatin1String("//"));
    escaped.replace(QLatin1Char('%'), QLatin1String("/%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("/_"));
    const QString pattern = QLatin1Char('%') + escaped + QLatin1Char('%');
    // SQLite's like() takes the pattern first and the text second. A redacted message has a NULL
    // body, for which like() gives NULL, so it is never found, even though its ServiceOperation is
    // NULL as well.
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE like(?, \"Body\", '/') AND \"ServiceOperation\" IS "
                                          "NULL AND \"ChatName\" = ?;")
                               .arg(_composer.escapedTableName()),
        { pattern, m_chatName });
}

bool MessageDbProvider::update(long long id, const QString& body, const QDateTime& editDate)
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1   SET     \"EditDate\"         = ?,     \"Body\"             = "
                       "? WHERE \"ChatName\" = ? AND \"Id\" IN(?);")
            .arg(_composer.escapedTableName()),
        { editDate, body, m_chatName, static_cast<qlonglong>(id) });
}

// Works in three steps: collect the ids that lack a date, read the stored dates for them in one
// query, then fill them in. Messages that already carry a valid date are left alone.
void MessageDbProvider::keepWrittenDates(QList<ChatV2::Message>& messages) const
{
    QList<long long> ids;
    for (const ChatV2::Message& message : qAsConst(messages)) {
        if (!message.writtenDate.isValid()) {
            ids.append(message.id);
        }
    }
    if (ids.isEmpty()) {
        return;
    }
    // The query matches by id only and may return rows of other senders too; the user name in the
    // hash key below keeps their dates apart.
    QList<QVariant> values { m_chatName };
    values.append(idValues(ids));
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT \"Id\", \"UserName\", \"WrittenDate\" FROM %1 WHERE \"ChatName\" = ? AND "
                                 "\"WrittenDate\" IS NOT NULL AND \"Id\" IN (%2);")
                      .arg(_composer.escapedTableName(), marks(ids.size())));
    for (const QVariant& value : qAsConst(values)) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        // A failed read is only logged: the messages stay as they came and the caller gets no sign
        // of it.
        qCritical() << "Reading the written dates failed:" << query.lastError().text();
        return;
    }
    QHash<QPair<long long, QString>, QDateTime> written;
    while (query.next()) {
        written.insert({ query.value(0).toLongLong(), query.value(1).toString() }, query.value(2).toDateTime());
    }
    for (ChatV2::Message& message : messages) {
        if (!message.writtenDate.isValid()) {
            // Without a stored date for this id and sender, value() returns an invalid QDateTime,
            // so the message simply stays without one.
            message.writtenDate = written.value({ message.id, message.sender.userName() });
        }
    }
}

bool MessageDbProvider::setWrittenDate(long long id, const QString& userName, const QDateTime& written)
{
    // An UPDATE that matches no row is not an SQL error, so the message has to be stored before
    // its date can be set. The sender is part of the condition because the id alone may name two
    // rows.
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"WrittenDate\" = ? WHERE \"ChatName\" = ? AND \"Id\" = ? AND \"UserName\" = ?;")
            .arg(_composer.escapedTableName()),
        { written, m_chatName, static_cast<qlonglong>(id), userName });
}

bool MessageDbProvider::pin(long long id, bool pinned)
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"IsPinned\" = ? WHERE \"ChatName\" = ? AND \"Id\" == ?;")
            .arg(_composer.escapedTableName()),
        { pinned ? 1 : 0, m_chatName, static_cast<qlonglong>(id) });
}

bool MessageDbProvider::redact(const QList<long long>& ids)
{
    // Nothing to redact counts as success.
    if (ids.isEmpty()) {
        return true;
    }
    // The 1 is for "IsDeleted", the only bound value in the SET list and so the first mark; the
    // chat name and the ids follow for the WHERE part.
    QList<QVariant> values { 1, m_chatName };
    values.append(idValues(ids));
    // "RealName" and "WrittenDate" are not in the list and keep their values. "IsPinned" becomes
    // NULL, which reads back as false.
    return execManipulationQuery(
        QStringLiteral(
            "UPDATE %1   SET     \"EditDate\"         = NULL,     \"ReplyId\"          = NULL,     \"ForwardUserName\" "
            " = "
            "NULL,     \"ForwardRealName\"  = NULL,     \"ForwardChatName\"  = NULL,     \"ForwardMessageID\" = NULL,  "
            "   "
            "\"Body\"             = NULL,     \"ServiceOperation\" = NULL,     \"IsPinned\"         = NULL,     "
            "\"IsDeleted\"        = ? WHERE \"ChatName\" = ? AND \"Id\" IN(%2);")
            .arg(_composer.escapedTableName(), marks(ids.size())),
        values);
}

bool MessageDbProvider::redact(long long id)
{
    // The list type is spelled out on purpose: a bare { id } would pick the overload for a single
    // id and call this method again without end.
    return redact(QList<long long> { id });
}

bool MessageDbProvider::remove(const QList<long long>& ids)
{
    QList<QVariant> values { m_chatName };
    values.append(idValues(ids));
    // arg() fills just the lowest numbered place, %1, and leaves %3 in the text for replace() to
    // fill with the marks.
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"Id\" IN (%3);")
                                     .arg(_composer.escapedTableName())
                                     .replace(QStringLiteral("%3"), marks(ids.size())),
        values);
}

bool MessageDbProvider::remove(long long id)
{
    return remove(QList<long long> { id });
}

bool MessageDbProvider::removeLess(long long id)
{
    // The message with the given id stays: removeLess(100) deletes ids up to 99.
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"Id\" < ?;").arg(_composer.escapedTableName()),
        { m_chatName, static_cast<qlonglong>(id) });
}

bool MessageDbProvider::removeAll()
{
    // The chat condition is essential, since rows of other chats live in the same table.
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ?;").arg(_composer.escapedTableName()), { m_chatName });
}
