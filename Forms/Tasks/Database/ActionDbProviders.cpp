/*
 * Maps each kind of pending task action to the columns of its table. Every constructor hands
 * DbProvider its columns, each with one lambda that fills _object from a stored value and one that
 * turns _object back into a value to store. The lambdas look at _object when they run, not when
 * they are made, so one mapping serves row after row. The helpers at the top settle how absent
 * values and JSON are written, and a setter and its getter must agree on both. Where NULL stands
 * for an absent optional, the setter leaves the member as the payload was constructed.
 */
#include "Forms/Tasks/Database/ActionDbProviders.h"

#include "Database/OptionalColumns.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace TasksUi {

namespace {

// A null variant that still carries the string type, so the column is stored as SQL NULL and not
// as empty text.
QVariant nullText()
{
    return QVariant(QVariant::String);
}

// An optional holding "" is written as empty text, not as NULL, so a setter that tests only
// isNull(), such as the one for ItemUid, gives back a present but empty text.
QVariant optionalText(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : nullText();
}

// The variant holds the UTF-8 bytes of toJson(), not a QString; jsonObjectOf gets the text back
// through toString(), which decodes a byte array as UTF-8.
QVariant compactJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Text that is not valid JSON, or whose top level is not an object, gives an empty object. Each
// key then reads as its default (empty text, 0, false) and no error is reported.
QJsonObject jsonObjectOf(const QVariant& value)
{
    return QJsonDocument::fromJson(value.toString().toUtf8()).object();
}

// Takes NULL and empty text alike as absent. It serves the JSON and XML columns; text columns that
// may hold "" as a value test isNull() instead.
bool isEmptyText(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty();
}

// A JSON number or a decimal string; anything else gives 0.
qint64 integerOf(const QJsonValue& value)
{
    // Both forms occur: uid and completion are written as decimal strings, partstat as a JSON
    // number.
    return value.toVariant().toLongLong();
}

// The key names must match those in IncomingRequestDataFromVariant: a key changed on one side only
// reads back as its default, without an error.
QVariant IncomingRequestDataToVariant(const DeclineActionPayload::IncomingRequestData& data)
{
    return compactJson(QJsonObject { { QStringLiteral("isCounterDecline"), data.isCounterDecline },
        { QStringLiteral("itemUid"), data.itemUid }, { QStringLiteral("realName"), data.realName },
        { QStringLiteral("subject"), data.subject }, { QStringLiteral("userName"), data.userName } });
}

DeclineActionPayload::IncomingRequestData IncomingRequestDataFromVariant(const QVariant& value)
{
    const QJsonObject object = jsonObjectOf(value);
    DeclineActionPayload::IncomingRequestData data;
    data.userName = object.value(QStringLiteral("userName")).toString();
    data.realName = object.value(QStringLiteral("realName")).toString();
    data.subject = object.value(QStringLiteral("subject")).toString();
    data.itemUid = object.value(QStringLiteral("itemUid")).toString();
    data.isCounterDecline = object.value(QStringLiteral("isCounterDecline")).toBool(false);
    return data;
}

} // namespace

// The payload's object is a variant, either the task's XML text or a reference to an existing
// task, and takes two columns. The getter of the alternative not held writes NULL, and the setter
// of an empty column leaves the variant alone, so the filled column decides the alternative on
// reading.
AcceptActionDbProvider::AcceptActionDbProvider(const QSqlDatabase& database)
    : DbProvider<AcceptActionPayload>(QStringLiteral("UserAction_Accept"), database)
{
    using Existing = AcceptActionPayload::ExistingObjectData;
    mapField(
        QStringLiteral("UUID"), [this](const QVariant& v) { _object->uuid = v.toString(); },
        [this] { return QVariant(_object->uuid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("Mailbox"), [this](const QVariant& v) { _object->mailbox = v.toString(); },
        [this] { return QVariant(_object->mailbox); }, true);
    mapField(
        QStringLiteral("Partstat"),
        [this](const QVariant& v) { _object->partstat = Kestrune::Calendars::Partstat(v.toUInt()); },
        [this] { return QVariant(int(_object->partstat)); });
    mapField(
        QStringLiteral("SendReply"), [this](const QVariant& v) { _object->sendReply = v.toBool(); },
        [this] { return QVariant(_object->sendReply); });
    mapField(
        QStringLiteral("ReplyComment"),
        [this](const QVariant& v) {
            if (v.isValid() && !v.isNull()) {
                _object->replyComment = v.toString();
            }
        },
        [this] { return optionalText(_object->replyComment); });
    mapField(
        QStringLiteral("TaskXmlPresentation"),
        [this](const QVariant& v) {
            // Assigning from an empty column would switch the variant to text and discard a
            // reference that ExistingObjectData had already put there.
            if (!isEmptyText(v)) {
                _object->object = v.toString();
            }
        },
        [this] {
            const auto* xml = std::get_if<QString>(&_object->object);
            return xml ? QVariant(*xml) : nullText();
        });
    mapField(
        QStringLiteral("ExistingObjectData"),
        [this](const QVariant& v) {
            if (isEmptyText(v)) {
                return;
            }
            const QJsonObject object = jsonObjectOf(v);
            Existing existing;
            existing.mailbox = object.value(QStringLiteral("mailbox")).toString();
            // Going through 64 bits keeps the whole quint32 range: 4294967295 is written as
            // "4294967295", read by integerOf as the same number and narrowed without loss.
            existing.uid = quint32(integerOf(object.value(QStringLiteral("uid"))));
            existing.completion = int(integerOf(object.value(QStringLiteral("completion"))));
            existing.taskUid = object.value(QStringLiteral("taskUid")).toString();
            _object->object = existing;
        },
        [this] {
            const auto* existing = std::get_if<Existing>(&_object->object);
            if (!existing) {
                return nullText();
            }
            // The numbers go out as decimal strings, so the setter needs integerOf;
            // QJsonValue::toInt() would give 0 for a string.
            QJsonObject object { { QStringLiteral("completion"), QString::number(existing->completion) },
                { QStringLiteral("mailbox"), existing->mailbox },
                { QStringLiteral("uid"), QString::number(existing->uid) } };
            if (!existing->taskUid.isEmpty()) {
                object.insert(QStringLiteral("taskUid"), existing->taskUid);
            }
            return compactJson(object);
        });
    mapField(
        QStringLiteral("Files"), [this](const QVariant& v) { _object->files = CopyFile::FromDatabaseJson(v); },
        [this] { return CopyFile::ToDatabaseJson(_object->files); });
}

CancelActionDbProvider::CancelActionDbProvider(const QSqlDatabase& database)
    : DbProvider<CancelActionPayload>(QStringLiteral("UserAction_Cancel"), database)
{
    mapField(
        QStringLiteral("UUID"), [this](const QVariant& v) { _object->uuid = v.toString(); },
        [this] { return QVariant(_object->uuid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("Mailbox"), [this](const QVariant& v) { _object->mailbox = v.toString(); },
        [this] { return QVariant(_object->mailbox); }, true);
    mapField(
        QStringLiteral("Uid"), [this](const QVariant& v) { _object->uid = v.toUInt(); },
        [this] { return QVariant(_object->uid); });
    // Three states are kept: NULL for unset, otherwise true or false. Calling toBool() on NULL
    // would turn unset into false.
    mapField(
        QStringLiteral("SendRequests"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->sendRequests = v.toBool();
            }
        },
        [this] { return _object->sendRequests ? QVariant(*_object->sendRequests) : QVariant(QVariant::Bool); });
    // An empty taskUid is written as NULL, and NULL reads back as an empty QString, so the setter
    // needs no test.
    mapField(
        QStringLiteral("TaskUid"), [this](const QVariant& v) { _object->taskUid = v.toString(); },
        [this] { return _object->taskUid.isEmpty() ? nullText() : QVariant(_object->taskUid); });
    mapField(
        QStringLiteral("Sequence"), [this](const QVariant& v) { OptionalColumns::read(v, _object->sequence); },
        [this] { return OptionalColumns::value(_object->sequence); });
}

// As in the accept table, one variant takes two columns, here an incoming request or a reference
// to an existing task. A row with both columns empty leaves object as the payload was constructed.
DeclineActionDbProvider::DeclineActionDbProvider(const QSqlDatabase& database)
    : DbProvider<DeclineActionPayload>(QStringLiteral("UserAction_Decline"), database)
{
    using Incoming = DeclineActionPayload::IncomingRequestData;
    using Existing = DeclineActionPayload::ExistingObjectData;
    mapField(
        QStringLiteral("UUID"), [this](const QVariant& v) { _object->uuid = v.toString(); },
        [this] { return QVariant(_object->uuid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("IncomingRequestData"),
        [this](const QVariant& v) {
            if (!isEmptyText(v)) {
                _object->object = IncomingRequestDataFromVariant(v);
            }
        },
        [this] {
            const auto* incoming = std::get_if<Incoming>(&_object->object);
            return incoming ? IncomingRequestDataToVariant(*incoming) : nullText();
        });
    mapField(
        QStringLiteral("ExistingObjectData"),
        [this](const QVariant& v) {
            if (isEmptyText(v)) {
                return;
            }
            const QJsonObject object = jsonObjectOf(v);
            Existing existing;
            existing.mailbox = object.value(QStringLiteral("mailbox")).toString();
            existing.uid = quint32(integerOf(object.value(QStringLiteral("uid"))));
            _object->object = existing;
        },
        [this] {
            const auto* existing = std::get_if<Existing>(&_object->object);
            if (!existing) {
                return nullText();
            }
            return compactJson(QJsonObject { { QStringLiteral("mailbox"), existing->mailbox },
                { QStringLiteral("uid"), QString::number(existing->uid) } });
        });
    mapField(
        QStringLiteral("Comment"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->comment = v.toString();
            }
        },
        [this] { return optionalText(_object->comment); });
    mapField(
        QStringLiteral("SendReply"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->sendReply = v.toBool();
            }
        },
        [this] { return _object->sendReply ? QVariant(*_object->sendReply) : QVariant(QVariant::Bool); });
}

// No member here is an optional or a variant, so the setters assign without a test: a NULL Uid
// reads as 0 and a NULL TaskUid as empty text.
MoveActionDbProvider::MoveActionDbProvider(const QSqlDatabase& database)
    : DbProvider<MoveActionPayload>(QStringLiteral("UserAction_Move"), database)
{
    mapField(
        QStringLiteral("UUID"), [this](const QVariant& v) { _object->uuid = v.toString(); },
        [this] { return QVariant(_object->uuid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("SourceMailbox"), [this](const QVariant& v) { _object->sourceMailbox = v.toString(); },
        [this] { return QVariant(_object->sourceMailbox); }, true);
    mapField(
        QStringLiteral("TargetMailbox"), [this](const QVariant& v) { _object->targetMailbox = v.toString(); },
        [this] { return QVariant(_object->targetMailbox); }, true);
    mapField(
        QStringLiteral("Uid"), [this](const QVariant& v) { _object->uid = v.toUInt(); },
        [this] { return QVariant(_object->uid); });
    mapField(
        QStringLiteral("TaskUid"), [this](const QVariant& v) { _object->taskUid = v.toString(); },
        [this] { return _object->taskUid.isEmpty() ? nullText() : QVariant(_object->taskUid); });
}

PublishActionDbProvider::PublishActionDbProvider(const QSqlDatabase& database)
    : DbProvider<PublishActionPayload>(QStringLiteral("UserAction_Publish"), database)
{
    // Builds the setter and getter of one QString member. Both capture this and the member pointer
    // by value, so they stay valid after the constructor's locals are gone. The raw pointer from
    // data() is needed because QSharedPointer has no ->* operator.
    const auto text = [this](QString PublishActionPayload::*member) {
        return std::make_pair([this, member](const QVariant& v) { (_object.data()->*member) = v.toString(); },
            [this, member] { return QVariant(_object.data()->*member); });
    };
    const auto uuid = text(&PublishActionPayload::uuid);
    mapField(QStringLiteral("UUID"), uuid.first, uuid.second, true, QVariant(), true);
    const auto mailbox = text(&PublishActionPayload::mailbox);
    mapField(QStringLiteral("Mailbox"), mailbox.first, mailbox.second);
    const auto subject = text(&PublishActionPayload::subject);
    mapField(QStringLiteral("Subject"), subject.first, subject.second);
    const auto description = text(&PublishActionPayload::description);
    mapField(QStringLiteral("Description"), description.first, description.second);
    // Priority 0 and no priority stay apart: the first is written as 0, the second as a NULL of
    // integer type.
    mapField(
        QStringLiteral("Priority"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->priority = Tasks::Priority(v.toInt());
            }
        },
        [this] { return _object->priority ? QVariant(int(*_object->priority)) : QVariant(QVariant::Int); });
    mapField(
        QStringLiteral("Deadline"),
        [this](const QVariant& v) {
            // Written in UTC; read back as the same instant.
            if (v.isNull()) {
                return;
            }
            QDateTime deadline = v.toDateTime();
            // Changes only the label, not the clock time. A deadline of 15:00 at UTC+3 is written
            // as 12:00; if it comes back marked as local time, this makes it 12:00 UTC again,
            // while toUTC() would shift it to 09:00.
            deadline.setTimeSpec(Qt::UTC);
            _object->deadline = deadline;
        },
        [this] {
            // An optional holding an invalid date is written as NULL too, so it reads back as no
            // deadline.
            return _object->deadline && _object->deadline->isValid() ? QVariant(_object->deadline->toUTC())
                                                                     : QVariant(QVariant::DateTime);
        });
    mapField(
        QStringLiteral("Organizer"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                const Kestrune::Mail::Address organizer = Kestrune::Mail::Address::createFrom(v.toString());
                if (!organizer.isNull()) {
                    _object->organizer = organizer;
                }
            }
        },
        [this] { return _object->organizer.isNull() ? nullText() : QVariant(_object->organizer.toString()); });
    mapField(
        QStringLiteral("Assignee"),
        [this](const QVariant& v) {
            if (v.isNull()) {
                return;
            }
            const Kestrune::Mail::Address assignee = Kestrune::Mail::Address::createFrom(v.toString());
            if (!assignee.isNull()) {
                _object->assignee = assignee;
            }
        },
        [this] {
            if (!_object->assignee) {
                return nullText();
            }
            const QString text = _object->assignee->toString();
            return text.isEmpty() ? nullText() : QVariant(text);
        });
    // The three file lists have a column each, and the class of each list converts in both
    // directions, so the stored form is settled there. CopyFiles shares its form with the Files
    // column of the accept table.
    mapField(
        QStringLiteral("LocalFiles"),
        [this](const QVariant& v) { _object->localFiles = LocalFile::FromDatabaseJson(v); },
        [this] { return LocalFile::ToDatabaseJson(_object->localFiles); });
    mapField(
        QStringLiteral("CloudFiles"),
        [this](const QVariant& v) { _object->cloudFiles = CloudFile::FromDatabaseJson(v); },
        [this] { return CloudFile::ToDatabaseJson(_object->cloudFiles); });
    mapField(
        QStringLiteral("CopyFiles"), [this](const QVariant& v) { _object->copyFiles = CopyFile::FromDatabaseJson(v); },
        [this] { return CopyFile::ToDatabaseJson(_object->copyFiles); });
    mapField(
        QStringLiteral("ItemUid"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->itemUid = v.toString();
            }
        },
        [this] { return optionalText(_object->itemUid); });
    mapField(
        QStringLiteral("Sequence"), [this](const QVariant& v) { OptionalColumns::read(v, _object->sequence); },
        [this] { return OptionalColumns::value(_object->sequence); });
    mapField(
        QStringLiteral("Completion"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                _object->completion = quint8(v.toInt());
            }
        },
        [this] { return _object->completion ? QVariant(int(*_object->completion)) : QVariant(QVariant::Int); });
    // The whole optional struct sits in one JSON column. Empty means no participation; a present
    // one writes all three keys, with empty deadline text when the date is invalid.
    mapField(
        QStringLiteral("Participation"),
        [this](const QVariant& v) {
            if (isEmptyText(v)) {
                return;
            }
            const QJsonObject object = jsonObjectOf(v);
            PublishActionPayload::Participation participation;
            participation.assignee = object.value(QStringLiteral("assignee")).toString();
            // Clamped before the cast, so a stored number cannot become an enum value outside 0 to
            // 5: 9 becomes 5, -1 becomes 0, and a missing key reads as 0.
            participation.partstat = Kestrune::Calendars::Partstat(
                qBound<qint64>(0, integerOf(object.value(QStringLiteral("partstat"))), 5));
            // The getter converts to UTC first, so the text ends in Z and parsing restores the UTC
            // instant without the relabelling done for the Deadline column. Empty text gives an
            // invalid QDateTime again.
            participation.deadline
                = QDateTime::fromString(object.value(QStringLiteral("deadline")).toString(), Qt::ISODateWithMs);
            _object->participation = participation;
        },
        [this] {
            if (!_object->participation) {
                return nullText();
            }
            const PublishActionPayload::Participation& participation = *_object->participation;
            return compactJson(QJsonObject { { QStringLiteral("assignee"), participation.assignee },
                { QStringLiteral("partstat"), int(participation.partstat) },
                { QStringLiteral("deadline"),
                    participation.deadline.isValid() ? participation.deadline.toUTC().toString(Qt::ISODateWithMs)
                                                     : QString() } });
        });
}

} // namespace TasksUi
