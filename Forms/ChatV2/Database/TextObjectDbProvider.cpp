/*
 * Maps one chat's text objects to table columns and reads them back in pages. The constructor
 * registers a reader and a writer for each column, and both work on the base class's current
 * _object. Queries then bind m_chatName as a value, so the chat restriction comes from this object
 * and not from the row. Paging goes by message id downwards.
 */
#include "TextObjectDbProvider.h"

#include "Forms/ChatV2/Database/ColumnValues.h"

using ChatDatabase::integerOr;

TextObjectDbProvider::TextObjectDbProvider(const QString& chatName, QSqlDatabase database)
    : MessagePartsDbProvider<TextObject>(QStringLiteral("TextObject"), chatName, database)
{
    // The reader drops the column's value because a TextObject has no chat field; the writer
    // supplies the provider's own chat name for each row.
    mapField(
        QStringLiteral("ChatName"), [](const QVariant&) {}, [this] { return QVariant(m_chatName); }, true);
    mapField(
        QStringLiteral("MessageId"), [this](const QVariant& v) { _object->messageId = integerOr(v, 0); },
        [this] { return QVariant(static_cast<qlonglong>(_object->messageId)); }, true);
    mapField(
        QStringLiteral("Type"),
        [this](const QVariant& v) {
            // The enumerator's number is what gets stored, so renumbering ChatV2::TextObject::Type
            // would change the meaning of rows already written.
            _object->object.type
                = static_cast<ChatV2::TextObject::Type>(integerOr(v, static_cast<qint64>(_object->object.type)));
        },
        [this] { return QVariant(static_cast<qint32>(_object->object.type)); }, true);
    mapField(
        QStringLiteral("Value"),
        [this](const QVariant& v) {
            // A NULL leaves src as it was, where toString() would overwrite it with an empty
            // string.
            if (!v.isNull()) {
                _object->object.src = v.toString();
            }
        },
        [this] { return QVariant(_object->object.src); });
    mapField(
        QStringLiteral("Offset"),
        [this](const QVariant& v) { _object->object.offset = integerOr(v, _object->object.offset); },
        [this] { return QVariant(static_cast<qlonglong>(_object->object.offset)); }, true);
    mapField(
        QStringLiteral("Length"),
        [this](const QVariant& v) { _object->object.length = integerOr(v, _object->object.length); },
        [this] { return QVariant(static_cast<qlonglong>(_object->object.length)); }, true);
    // A page of messages reads each message's objects, and the shared-links pages read a
    // chat's objects below a message id: both through this index, at the same cost however
    // long the chat is.
    _indexes.append({ DbIndexInfo(QStringLiteral("ChatName")), DbIndexInfo(QStringLiteral("MessageId")) });
}

TextObjectDbProvider::~TextObjectDbProvider() = default;

int TextObjectDbProvider::count() const
{
    return static_cast<int>(selectCount(qMakePair(QStringLiteral("ChatName"), QVariant(m_chatName))));
}

QVector<QSharedPointer<TextObject>> TextObjectDbProvider::selectNext(
    long long messageId, int limit, std::optional<ChatV2::TextObject::Type> type) const
{
    QString condition = QStringLiteral("\"ChatName\" = ? AND \"MessageId\" < ?");
    QList<QVariant> values { m_chatName, static_cast<qlonglong>(messageId) };
    if (type) {
        condition += QStringLiteral(" AND Type == ?");
        values.append(static_cast<qint32>(*type));
    }
    // The condition stands twice: for the page, and for the first `limit` rows that fix its
    // last message, which then comes whole.
    QList<QVariant> bound = values;
    bound.append(values);
    bound.append(limit);
    // With limit 2 and rows of messages 9, 7, 7, 7, the inner query takes 9 and 7, the minimum is
    // 7, and all four rows come back. Without matching rows min() is NULL, the comparison fails
    // and the result is empty. Values must be bound in placeholder order: the condition's, the
    // condition's again, then the limit.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 AND \"MessageId\" >= (SELECT min(\"MessageId\") FROM "
                                       "(SELECT \"MessageId\" FROM %1 WHERE %2 ORDER BY \"MessageId\" DESC LIMIT ?)) "
                                       "ORDER BY \"MessageId\" DESC;")
                            .arg(table(), condition);
    return execMultiSelect(sql, bound);
}
