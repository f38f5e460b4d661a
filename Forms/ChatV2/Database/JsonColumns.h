#pragma once

// The JSON columns of the chat tables: lists and records kept as the UTF-8 bytes of compact
// JSON (bound as bytes, so SQLite keeps them as BLOB values), an empty list as NULL. Integers
// are written and read exactly, whatever their size. Stored text that does not parse, or that
// is not of the expected kind, reads as empty: a stored value never fails a read.

#include "ChatV2/Attachment.h"
#include "ChatV2/TextObject.h"

#include <QByteArray>
#include <QCborArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace ChatDatabase::JsonColumns {

/// The bytes of @p array, or a null value of @p nullType (which fixes the column's SQL type)
/// when the array is empty.
QVariant arrayColumn(const QCborArray& array, QVariant::Type nullType);
/// The bytes of @p object (always written).
QVariant objectColumn(const QCborMap& object);

/// The array a stored value holds; empty for NULL, for text that does not parse and for
/// another JSON kind.
QJsonArray storedArray(const QVariant& value);
QJsonObject storedObject(const QVariant& value);

QCborArray toArray(const QList<ChatV2::TextObject>& objects);
QCborArray toArray(const QList<ChatV2::Attachment>& attachments);
QCborArray toArray(const QList<qint64>& ids);
QCborArray toArray(const QStringList& texts);

QList<ChatV2::TextObject> textObjectsFrom(const QVariant& value);
QList<ChatV2::Attachment> attachmentsFrom(const QVariant& value);
/// Each element as a 64-bit integer, 0 when it is not a number.
QList<qint64> idsFrom(const QVariant& value);
/// Each element as text, empty when it is not a string.
QStringList textsFrom(const QVariant& value);

} // namespace ChatDatabase::JsonColumns
