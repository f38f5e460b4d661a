/*
 * Turns the attachment lists of an action into JSON text for a table column and back. The two
 * templates handle the list as a whole, whether absent, empty or unreadable, while each file type
 * passes in a lambda that maps one file to or from a JSON object. Writer and reader meet only in
 * the shared key names, so a new field needs a key and a line in both lambdas of its type.
 */
#include "Forms/Tasks/OfflineActions/ActionFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace TasksUi {

namespace {

// These names are in stored rows: after a rename, older rows would read back with empty strings
// and zeros.
const QString PathJsonKey = QStringLiteral("path");
const QString SizeJsonKey = QStringLiteral("size");
const QString FileNameJsonKey = QStringLiteral("fileName");
const QString MailboxJsonKey = QStringLiteral("mailbox");
const QString UidJsonKey = QStringLiteral("uid");
const QString PartIdJsonKey = QStringLiteral("partId");

template <typename F, typename ToObject>
QVariant writeList(const std::optional<QList<F>>& files, ToObject toObject)
{
    if (!files) {
        // A null variant that still has the string type; an empty list passes this check and is
        // written as an array.
        return QVariant(QVariant::String);
    }
    QJsonArray array;
    for (const F& file : *files) {
        array.append(toObject(file));
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

template <typename F, typename FromObject>
std::optional<QList<F>> readList(const QVariant& value, FromObject fromObject)
{
    // A text that fails to parse gives a null document, and array() is empty for that as for a
    // top-level object, so neither needs its own check.
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    QList<F> files;
    for (const QJsonValue& element : array) {
        // An element that is no object arrives as an empty one and still adds a file, with empty
        // strings and zero numbers.
        files.append(fromObject(element.toObject()));
    }
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return files;
}

// A number or a string of digits; anything else gives 0.
qint64 toInteger(const QJsonValue& value)
{
    // Going through QVariant lets both 12 and "12" give 12.
    return value.toVariant().toLongLong();
}

} // namespace

QVariant LocalFile::ToDatabaseJson(const std::optional<QList<LocalFile>>& files)
{
    return writeList(files, [](const LocalFile& file) {
        return QJsonObject { { PathJsonKey, file.path }, { SizeJsonKey, double(file.size) } };
    });
}

std::optional<QList<LocalFile>> LocalFile::FromDatabaseJson(const QVariant& value)
{
    return readList<LocalFile>(value, [](const QJsonObject& object) {
        LocalFile file;
        file.path = object.value(PathJsonKey).toString();
        file.size = toInteger(object.value(SizeJsonKey));
        return file;
    });
}

QVariant CopyFile::ToDatabaseJson(const std::optional<QList<CopyFile>>& files)
{
    return writeList(files, [](const CopyFile& file) {
        // Numbers are written as double, which is exact for whole values up to 2^53.
        return QJsonObject { { FileNameJsonKey, file.fileName }, { SizeJsonKey, double(file.size) },
            { MailboxJsonKey, file.mailbox }, { UidJsonKey, double(file.uid) }, { PartIdJsonKey, file.partId } };
    });
}

std::optional<QList<CopyFile>> CopyFile::FromDatabaseJson(const QVariant& value)
{
    return readList<CopyFile>(value, [](const QJsonObject& object) {
        CopyFile file;
        file.fileName = object.value(FileNameJsonKey).toString();
        file.size = toInteger(object.value(SizeJsonKey));
        file.mailbox = object.value(MailboxJsonKey).toString();
        file.uid = toInteger(object.value(UidJsonKey));
        file.partId = object.value(PartIdJsonKey).toString();
        return file;
    });
}

// The keys are those of a LocalFile list, so the text does not show which type wrote it; the
// caller must know.
QVariant CloudFile::ToDatabaseJson(const std::optional<QList<CloudFile>>& files)
{
    return writeList(files, [](const CloudFile& file) {
        return QJsonObject { { PathJsonKey, file.path }, { SizeJsonKey, double(file.size) } };
    });
}

std::optional<QList<CloudFile>> CloudFile::FromDatabaseJson(const QVariant& value)
{
    return readList<CloudFile>(value, [](const QJsonObject& object) {
        CloudFile file;
        file.path = object.value(PathJsonKey).toString();
        file.size = toInteger(object.value(SizeJsonKey));
        return file;
    });
}

} // namespace TasksUi
