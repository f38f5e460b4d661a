/*
 * Translates between a chat object and its database row. The constructor ties each column to a
 * getter and a setter, and both work on the shared _object: getters turn its state into column
 * values, setters put a column's value back into it. Optional parts such as draft, invitation,
 * photo and pinned list become typed nulls when absent, and their setters ignore null, so a chat
 * object that starts without such a part still lacks it after loading. Deletion by name bypasses
 * the mapping and runs its own statement.
 */
#include "ChatDbProvider.h"

#include "ChatV2/JsonHelpers.h"
#include "ChatV2/ToJson.h"
#include "Forms/ChatV2/Database/ColumnValues.h"
#include "Forms/ChatV2/Database/JsonColumns.h"
#include "Utils/Gui/PixmapManipulation.h"

#include <QBuffer>
#include <QCborMap>

using namespace ChatDatabase;

// The columns mapped here are also the list that addMissingColumns() in the schema code compares
// with the existing table, ignoring case. A column added here therefore reaches older databases,
// while a renamed one is added as a new column and the values under the old name are no longer
// read.
ChatDbProvider::ChatDbProvider(QSqlDatabase database)
    : DbProvider<ChatV2::ChatInfo>(QStringLiteral("Chat"), database)
{
    mapFieldM(DbProviderData(QStringLiteral("Name"), DbProviderData::PrimaryKey | DbProviderData::NotNull),
        &ChatV2::ChatInfo::setChatName, &ChatV2::ChatInfo::chatName);
    mapFieldM(DbProviderData(QStringLiteral("DisplayName"), DbProviderData::NotNull), &ChatV2::ChatInfo::setDisplayName,
        &ChatV2::ChatInfo::displayName);
    // Columns whose stored form differs from the chat's own accessors go through lambdas. These
    // capture this, so they are valid only while this provider exists at the same address.
    mapField(
        QStringLiteral("Type"), [this](const QVariant& v) { setType(v); }, [this] { return type(); }, true);
    mapFieldM(DbProviderData(QStringLiteral("Hidden"), DbProviderData::NotNull), &ChatV2::ChatInfo::setHidden,
        &ChatV2::ChatInfo::isHidden);
    mapFieldM(QStringLiteral("LastActivity"), &ChatV2::ChatInfo::setLastActivity, &ChatV2::ChatInfo::lastActivity);
    mapField(
        QStringLiteral("ChatAckId"), [this](const QVariant& v) { setChatAckId(v); }, [this] { return chatAckId(); });
    mapField(
        QStringLiteral("ChatReadId"), [this](const QVariant& v) { setChatReadId(v); }, [this] { return chatReadId(); });
    mapField(
        QStringLiteral("UserAckId"), [this](const QVariant& v) { setUserAckId(v); }, [this] { return userAckId(); });
    mapField(
        QStringLiteral("UserReadId"), [this](const QVariant& v) { setUserReadId(v); }, [this] { return userReadId(); });
    mapField(
        QStringLiteral("ClearId"), [this](const QVariant& v) { setClearId(v); }, [this] { return clearId(); });
    mapField(
        QStringLiteral("OldestId"), [this](const QVariant& v) { setOldestId(v); }, [this] { return oldestId(); });
    mapField(
        QStringLiteral("PinnedMessages"), [this](const QVariant& v) { setPinned(v); }, [this] { return pinned(); });
    mapFieldM(QStringLiteral("Pinned"), &ChatV2::ChatInfo::setPinned, &ChatV2::ChatInfo::isPinned);
    mapFieldM(QStringLiteral("Muted"), &ChatV2::ChatInfo::setMuted, &ChatV2::ChatInfo::isMuted);
    mapField(
        QStringLiteral("Draft"), [this](const QVariant& v) { setDraft(v); }, [this] { return draft(); });
    mapFieldM(QStringLiteral("Unread"), &ChatV2::ChatInfo::setUnread, &ChatV2::ChatInfo::unread);
    mapFieldM(QStringLiteral("PhotoHash"), &ChatV2::ChatInfo::setPhotoHash, &ChatV2::ChatInfo::photoHash);
    mapField(
        QStringLiteral("Photo"), [this](const QVariant& v) { setPhoto(v); }, [this] { return photo(); });
    mapField(
        QStringLiteral("Invitation"), [this](const QVariant& v) { setInvitation(v); }, [this] { return invitation(); });
    mapFieldM(QStringLiteral("nMembers"), &ChatV2::ChatInfo::setMemberCount, &ChatV2::ChatInfo::memberCount);
    mapFieldM(QStringLiteral("ForwardProhibited"), &ChatV2::ChatInfo::setForwardProhibited,
        &ChatV2::ChatInfo::forwardProhibited);
    mapFieldM(QStringLiteral("Restrictions"), &ChatV2::ChatInfo::setRestrictions, &ChatV2::ChatInfo::restrictions);
    mapField(
        QStringLiteral("Role"), [this](const QVariant& v) { setRole(v); }, [this] { return role(); });
}

QVariant ChatDbProvider::type() const
{
    // The type is stored as the enum's number, so renumbering ChatType would change the meaning of
    // rows already stored.
    return static_cast<int>(_object->type());
}

void ChatDbProvider::setType(const QVariant& value)
{
    bool ok = true;
    // An Int variant is taken directly and leaves ok true; other variants must convert. The text
    // "2" gives 2, while "abc" clears ok and the type becomes 0.
    const int type = value.userType() == QMetaType::Int ? value.toInt() : value.toInt(&ok);
    _object->setChatType(static_cast<ChatV2::ChatType>(ok ? type : 0));
}

QVariant ChatDbProvider::chatAckId() const
{
    // The six id columns are read from the one pointers() structure but set one by one, so loading
    // one column does not touch the other ids.
    return _object->pointers().chatAckId;
}
void ChatDbProvider::setChatAckId(const QVariant& value)
{
    _object->setChatAckId(integerOr(value));
}
QVariant ChatDbProvider::chatReadId() const
{
    return _object->pointers().chatReadId;
}
void ChatDbProvider::setChatReadId(const QVariant& value)
{
    _object->setChatReadId(integerOr(value));
}
QVariant ChatDbProvider::userAckId() const
{
    return _object->pointers().userAckId;
}
void ChatDbProvider::setUserAckId(const QVariant& value)
{
    _object->setUserAckId(integerOr(value));
}
QVariant ChatDbProvider::userReadId() const
{
    return _object->pointers().userReadId;
}
void ChatDbProvider::setUserReadId(const QVariant& value)
{
    _object->setUserReadId(integerOr(value));
}
QVariant ChatDbProvider::clearId() const
{
    return _object->pointers().clearId;
}
void ChatDbProvider::setClearId(const QVariant& value)
{
    _object->setClearId(integerOr(value));
}
QVariant ChatDbProvider::oldestId() const
{
    return _object->pointers().oldestId;
}
void ChatDbProvider::setOldestId(const QVariant& value)
{
    _object->setOldestId(integerOr(value));
}

QVariant ChatDbProvider::pinned() const
{
    if (!_object->hasPinnedMessages()) {
        return QVariant(QVariant::String);
    }
    // Reached also for a pinned list that is present but empty; only a chat without a list takes
    // the null branch above.
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->pinnedMessages()), QVariant::String);
}

void ChatDbProvider::setPinned(const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    ChatV2::MessageIds ids;
    for (const QJsonValue& element : JsonColumns::storedArray(value)) {
        // Each array element adds one entry, with 0 as the fallback, so the list keeps the stored
        // order and length.
        ids.append(ChatV2::JsonHelpers::toQInt64(element, 0));
    }
    _object->setPinnedMessages(ids);
}

QVariant ChatDbProvider::draft() const
{
    if (!_object->hasDraft()) {
        return QVariant(QVariant::String);
    }
    const ChatV2::Draft draft = _object->draft();
    QCborMap object = ChatV2::toJson(draft);
    // Inserting replaces a "date" entry that toJson() may already have written. The RFC 2822 text,
    // such as "05 Mar 2024 10:15:00 +0000", has whole seconds only, so milliseconds are lost in
    // storage.
    object.insert(QStringLiteral("date"), draft.date.toString(Qt::RFC2822Date));
    return JsonColumns::objectColumn(object);
}

void ChatDbProvider::setDraft(const QVariant& value)
{
    if (!value.isNull()) {
        _object->setDraft(m_parser.fromJson<ChatV2::Draft>(JsonColumns::storedObject(value)));
    }
}

QVariant ChatDbProvider::photo() const
{
    if (_object->photo.isNull()) {
        return QVariant(QVariant::ByteArray);
    }
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An image that cannot be encoded is stored as null, like a missing one, instead of as partial
    // bytes.
    if (!_object->photo.save(&buffer, "PNG")) {
        return QVariant(QVariant::ByteArray);
    }
    return bytes;
}

void ChatDbProvider::setPhoto(const QVariant& value)
{
    if (value.isNull()) {
        return;
    }
    QPixmap photo;
    // Bytes that do not decode leave the chat's photo as it was, without reporting an error.
    if (photo.loadFromData(value.toByteArray(), "PNG")) {
        _object->photo = PixmapManipulation::UpscaleWithoutResize(photo);
    }
}

QVariant ChatDbProvider::invitation() const
{
    if (!_object->hasInvitaion()) {
        return QVariant(QVariant::String);
    }
    return JsonColumns::objectColumn(ChatV2::toJson(_object->invitation()));
}

void ChatDbProvider::setInvitation(const QVariant& value)
{
    if (!value.isNull()) {
        _object->setInvitation(m_parser.fromJson<ChatV2::Invitation>(JsonColumns::storedObject(value)));
    }
}

QVariant ChatDbProvider::role() const
{
    // A dialog's role is dropped whatever role() holds. Other chats store it as text, unlike the
    // numeric type, so reordering the role enum does not affect stored rows as long as the names
    // stay.
    if (_object->type() == ChatV2::ChatType::Dialog) {
        return QVariant(QVariant::String);
    }
    return ChatV2::MemberRoleHelper::ToString(_object->role());
}

void ChatDbProvider::setRole(const QVariant& value)
{
    if (!value.isNull()) {
        _object->setRole(ChatV2::MemberRoleHelper::FromString(value.toString()));
    }
}

bool ChatDbProvider::removeByName(const QList<QString>& names)
{
    // The names are bound as values and never pasted into the SQL, so quotes in a name do no harm.
    // The placeholder count and the bound values both come from names: three names ask for three
    // placeholders and append three values. A repeated name is harmless, as it matches the same
    // row.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE \"Name\" IN (%2);")
                            .arg(_composer.escapedTableName(),
                                SqlQueryComposer::generatePositionalValues(names.size(), QLatin1Char(',')));
    QList<QVariant> values;
    for (const QString& name : names) {
        values.append(name);
    }
    return execManipulationQuery(sql, values);
}

bool ChatDbProvider::removeByName(const QString& name)
{
    // The explicit list type selects the other overload; passing name itself would call this
    // method again without end.
    return removeByName(QList<QString> { name });
}
