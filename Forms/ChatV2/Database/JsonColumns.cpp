/*
 * Converts lists and records to and from the values of JSON columns. Writing builds a CBOR array,
 * whose integers keep all 64 bits, and turns it into compact JSON; reading parses the bytes and
 * falls back to an empty array or object. The typed list readers all go through storedArray(), so
 * NULL or broken text gives them an empty list.
 */
#include "JsonColumns.h"

#include "ChatV2/FromJsonParser.h"
#include "ChatV2/JsonHelpers.h"
#include "ChatV2/ToJson.h"

#include <QCborMap>
#include <QJsonDocument>

namespace ChatDatabase::JsonColumns {

QVariant arrayColumn(const QCborArray& array, QVariant::Type nullType)
{
    if (array.isEmpty()) {
        return QVariant(nullType);
    }
    return ChatV2::JsonHelpers::toCompactJson(QCborValue(array));
}

QVariant objectColumn(const QCborMap& object)
{
    return ChatV2::JsonHelpers::toCompactJson(object);
}

QJsonArray storedArray(const QVariant& value)
{
    if (value.isNull()) {
        return QJsonArray();
    }
    // A failed parse yields a null document, for which isArray() is false, so it needs no check of
    // its own.
    const QJsonDocument document = QJsonDocument::fromJson(value.toByteArray());
    return document.isArray() ? document.array() : QJsonArray();
}

QJsonObject storedObject(const QVariant& value)
{
    if (value.isNull()) {
        return QJsonObject();
    }
    const QJsonDocument document = QJsonDocument::fromJson(value.toByteArray());
    return document.isObject() ? document.object() : QJsonObject();
}

QCborArray toArray(const QList<ChatV2::TextObject>& objects)
{
    QCborArray array;
    for (const ChatV2::TextObject& object : objects) {
        array.append(ChatV2::toJson(object));
    }
    return array;
}

QCborArray toArray(const QList<ChatV2::Attachment>& attachments)
{
    QCborArray array;
    for (const ChatV2::Attachment& attachment : attachments) {
        array.append(ChatV2::toJson(attachment));
    }
    return array;
}

QCborArray toArray(const QList<qint64>& ids)
{
    QCborArray array;
    for (const qint64 id : ids) {
        array.append(id);
    }
    return array;
}

QCborArray toArray(const QStringList& texts)
{
    QCborArray array;
    for (const QString& text : texts) {
        array.append(text);
    }
    return array;
}

QList<ChatV2::TextObject> textObjectsFrom(const QVariant& value)
{
    const ChatV2::FromJsonParser parser;
    QList<ChatV2::TextObject> objects;
    for (const QJsonValue& element : storedArray(value)) {
        // An element that is not an object is parsed as an empty one, so it still takes up its
        // place in the list.
        objects.append(parser.fromJson<ChatV2::TextObject>(element.toObject()));
    }
    return objects;
}

QList<ChatV2::Attachment> attachmentsFrom(const QVariant& value)
{
    const ChatV2::FromJsonParser parser;
    QList<ChatV2::Attachment> attachments;
    for (const QJsonValue& element : storedArray(value)) {
        attachments.append(parser.fromJson<ChatV2::Attachment>(element.toObject()));
    }
    return attachments;
}

QList<qint64> idsFrom(const QVariant& value)
{
    QList<qint64> ids;
    for (const QJsonValue& element : storedArray(value)) {
        // Bad elements are replaced, not dropped, so positions match the stored array: [5,"x",7]
        // reads as 5, 0, 7.
        ids.append(element.isDouble() ? ChatV2::JsonHelpers::toQInt64(element, 0) : 0);
    }
    return ids;
}

QStringList textsFrom(const QVariant& value)
{
    QStringList texts;
    for (const QJsonValue& element : storedArray(value)) {
        // As with ids, an element of another kind keeps its place, here as an empty text.
        texts.append(element.isString() ? element.toString() : QString());
    }
    return texts;
}

} // namespace ChatDatabase::JsonColumns
