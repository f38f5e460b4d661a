/*
 * Keeps the session limits in a single row, each optional limit in a nullable column of its own.
 * The constructor ties every column to a getter and a setter; a macro generates these pairs for
 * the unsigned limits, and the two helpers below do their conversion. The edit period has a
 * handwritten pair because its column is signed.
 */
#include "SessionSettingsDbProvider.h"

namespace {

// Gives a typed NULL for an absent limit, so that a limit of 0 is stored as 0 and the two can be
// told apart when read.
QVariant unsignedColumn(const std::optional<quint64>& limit)
{
    return limit ? QVariant(static_cast<qulonglong>(*limit)) : QVariant(QVariant::ULongLong);
}

// NULL leaves the field as it is and doesn't clear it. An absent limit therefore comes out absent
// only if the row is read into a record whose field is still unset.
void setUnsigned(std::optional<quint64>& limit, const QVariant& value)
{
    if (!value.isNull()) {
        limit = value.toULongLong();
    }
}

} // namespace

SessionSettingsDbProvider::SessionSettingsDbProvider(QSqlDatabase database)
    : DbProvider<ChatV2::SessionSettings>(QStringLiteral("SessionSettings"), database)
{
    // The getter gives 0 whatever the record holds, so every write carries the same key and meets
    // the one existing row instead of adding another. The setter drops the value, as the record
    // has no field for it.
    mapField(
        QStringLiteral("PrimaryKey"), [](const QVariant&) {}, [] { return QVariant(0); }, true, 0, true);
    // The accessor pointers are captured by value in the inner lambdas: those are called for later
    // reads and writes, when the parameters of this helper are long gone.
    const auto column = [this](const char* name, auto get, auto set) {
        mapField(
            QString::fromLatin1(name), [this, set](const QVariant& v) { (this->*set)(v); },
            [this, get] { return (this->*get)(); });
    };
    // The accessor pairs all have the same signatures, so the compiler would also accept those of
    // a different limit; column name and pair have to be matched by hand.
    column("MaxAttachmentSize", &SessionSettingsDbProvider::getAttachmentSize,
        &SessionSettingsDbProvider::setAttachmentSize);
    column(
        "MaxChatPhotoSize", &SessionSettingsDbProvider::getChatPhotoSize, &SessionSettingsDbProvider::setChatPhotoSize);
    column("MaxGroupDescrSize", &SessionSettingsDbProvider::getGroupDescrSize,
        &SessionSettingsDbProvider::setGroupDescrSize);
    column("MaxGroupSubjectSize", &SessionSettingsDbProvider::getGroupSubjectSize,
        &SessionSettingsDbProvider::setGroupSubjectSize);
    column(
        "MaxInvitesNumber", &SessionSettingsDbProvider::getInvitesNumber, &SessionSettingsDbProvider::setInvitesNumber);
    column("MaxMsgFilesNumber", &SessionSettingsDbProvider::getMsgFilesNumber,
        &SessionSettingsDbProvider::setMsgFilesNumber);
    column("MaxMsgObjectNumber", &SessionSettingsDbProvider::getMsgObjectNumber,
        &SessionSettingsDbProvider::setMsgObjectNumber);
    column("MaxMsgTextSize", &SessionSettingsDbProvider::getMsgTextSize, &SessionSettingsDbProvider::setMsgTextSize);
    column(
        "MaxSessEventSize", &SessionSettingsDbProvider::getSessEventSize, &SessionSettingsDbProvider::setSessEventSize);
    column("MaxUserChatsNumber", &SessionSettingsDbProvider::getUserChatsNumber,
        &SessionSettingsDbProvider::setUserChatsNumber);
    column("MsgEditPeriod", &SessionSettingsDbProvider::getMsgEditPeriod, &SessionSettingsDbProvider::setMsgEditPeriod);
}

// Defines one getter and setter pair for an unsigned limit. Both names must be declared in the
// class; a new limit also needs its column call in the constructor, or its value is never stored.
#define MAERLUNE_SESSION_LIMIT(Getter, Setter, field)                                                                  \
    QVariant SessionSettingsDbProvider::Getter() const                                                                 \
    {                                                                                                                  \
        return unsignedColumn(_object->field);                                                                         \
    }                                                                                                                  \
    void SessionSettingsDbProvider::Setter(const QVariant& value)                                                      \
    {                                                                                                                  \
        setUnsigned(_object->field, value);                                                                            \
    }

MAERLUNE_SESSION_LIMIT(getAttachmentSize, setAttachmentSize, maxAttachmentSize)
MAERLUNE_SESSION_LIMIT(getChatPhotoSize, setChatPhotoSize, maxChatPhotoSize)
MAERLUNE_SESSION_LIMIT(getGroupDescrSize, setGroupDescrSize, maxGroupDescrSize)
MAERLUNE_SESSION_LIMIT(getGroupSubjectSize, setGroupSubjectSize, maxGroupSubjectSize)
MAERLUNE_SESSION_LIMIT(getInvitesNumber, setInvitesNumber, maxInvitesNumber)
MAERLUNE_SESSION_LIMIT(getMsgFilesNumber, setMsgFilesNumber, maxMsgFilesNumber)
MAERLUNE_SESSION_LIMIT(getMsgObjectNumber, setMsgObjectNumber, maxMsgObjectNumber)
MAERLUNE_SESSION_LIMIT(getMsgTextSize, setMsgTextSize, maxMsgTextSize)
MAERLUNE_SESSION_LIMIT(getSessEventSize, setSessEventSize, maxSessEventSize)
MAERLUNE_SESSION_LIMIT(getUserChatsNumber, setUserChatsNumber, maxUserChatsNumber)

#undef MAERLUNE_SESSION_LIMIT

QVariant SessionSettingsDbProvider::getMsgEditPeriod() const
{
    // The cast to signed undoes the one in the setter: a stored -1 is held as 18446744073709551615
    // and written as -1 again.
    const auto& period = _object->msgEditPeriod;
    return period ? QVariant(static_cast<qlonglong>(*period)) : QVariant(QVariant::LongLong);
}

void SessionSettingsDbProvider::setMsgEditPeriod(const QVariant& value)
{
    // As with the unsigned limits, NULL leaves the field untouched.
    if (!value.isNull()) {
        _object->msgEditPeriod = static_cast<quint64>(value.toLongLong());
    }
}
