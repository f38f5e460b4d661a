#include "Forms/ChatV2/ServiceMessageHelper.h"

#include <QDebug>

namespace {

using Attribute = ChatV2::ServiceOperation::Attribute;
using Type = ChatV2::ServiceOperation::Type;

QString text(const ChatV2::ServiceOperation& operation, Attribute attribute)
{
    return operation.attribute(attribute).toString();
}

ChatV2::User target(const ChatV2::ServiceOperation& operation)
{
    return ChatV2::User(text(operation, Attribute::UserName), text(operation, Attribute::RealName));
}

QString subject(const ChatV2::ServiceOperation& operation)
{
    return text(operation, Attribute::Subject).toHtmlEscaped();
}

QString messageReference(
    const ChatV2::ServiceOperation& operation, const ServiceMessage::MessageLinkDecorator& link, const QString& file)
{
    bool ok = false;
    qint64 id = operation.attribute(Attribute::MsgId).toLongLong(&ok);
    if (!ok) {
        id = 0;
    }
    const QString shown
        = operation.attribute(Attribute::HasFiles).toBool() ? file : text(operation, Attribute::Text).toHtmlEscaped();
    return link(id, shown);
}

const char* const Unhandled = "Unhandled service message! User shouldn't be able to see it!";

} // namespace

QString ServiceMessageHelper::ToString(const ChatV2::Session& session, const ChatV2::Message& message,
    const ServiceMessage::UserDecorator& user, const ServiceMessage::SelfDecorator& self,
    const ServiceMessage::MessageLinkDecorator& link)
{
    const ChatV2::ServiceOperation operation = message.serviceOperation;
    if (!operation.isValid()) {
        return QString();
    }
    const Type type = operation.type();
    if (type == Type::Unknown) {
        qWarning() << "Unknown service message" << operation.rawAttribute(QStringLiteral("type")).toString() << "!";
        return message.body;
    }
    const QString own = session.userName();
    const bool authorIsMe = own == message.sender.userName();
    const QString targetName = text(operation, Attribute::UserName);
    const bool targetIsMe = !targetName.isEmpty() && own == targetName;
    bool aboutMe = false;
    switch (type) {
    case Type::GroupCreated:
    case Type::PhotoChanged:
    case Type::SubjectChanged:
        aboutMe = authorIsMe;
        break;
    case Type::UserJoined:
    case Type::UserLeft:
    case Type::UserRemoved:
        aboutMe = targetIsMe;
        break;
    default:
        aboutMe = authorIsMe || targetIsMe;
        break;
    }
    return aboutMe ? ServiceMessageLocalizerSelf::ToString(operation, self, link, user, targetIsMe)
                   : ServiceMessageLocalizerGeneric::ToString(operation, user, link, message.sender);
}

QString ServiceMessageHelper::ToString(const ChatV2::Session& session, const ChatV2::Message& message)
{
    return ToString(
        session, message, [](const ChatV2::User& user) { return user.displayName().toHtmlEscaped(); },
        [](const QString& word) { return word; }, [](qint64, const QString& shown) { return shown; });
}

QString ServiceMessageLocalizerGeneric::ToString(const ChatV2::ServiceOperation& operation,
    const ServiceMessage::UserDecorator& user, const ServiceMessage::MessageLinkDecorator& link,
    const ChatV2::User& author)
{
    const QString by = user(author);
    switch (operation.type()) {
    case Type::GroupCreated:
        return tr("%1 created group %2").arg(by, subject(operation));
    case Type::UserAdded:
        return tr("%1 added %2 to the group").arg(by, user(target(operation)));
    case Type::UserJoined:
        return tr("%1 joined the group by link").arg(user(target(operation)));
    case Type::UserLeft:
        return tr("%1 left the group").arg(user(target(operation)));
    case Type::UserRemoved:
        return tr("%1 is removed from this group").arg(user(target(operation)));
    case Type::PhotoChanged:
        return operation.attribute(Attribute::Deleted).toBool() ? tr("%1 removed group photo").arg(by)
                                                                : tr("%1 changed group photo").arg(by);
    case Type::SubjectChanged:
        return tr("%1 changed group name to %2").arg(by, subject(operation));
    case Type::MessagePinned:
        return tr("%1 Pinned %2").arg(by, messageReference(operation, link, tr("the file")));
    case Type::MessageUnpinned:
        return tr("%1 Unpinned %2").arg(by, messageReference(operation, link, tr("the file")));
    case Type::ConfCreated:
        return tr("%1 created the conference %2").arg(by, subject(operation));
    case Type::ConfRemoved:
        return tr("%1 removed the conference %2").arg(by, subject(operation));
    case Type::Unknown:
        break;
    }
    return QString::fromLatin1(Unhandled);
}

QString ServiceMessageLocalizerSelf::ToString(const ChatV2::ServiceOperation& operation,
    const ServiceMessage::SelfDecorator& self, const ServiceMessage::MessageLinkDecorator& link,
    const ServiceMessage::UserDecorator& user, bool targetIsMe)
{
    const QString you = self(tr("You"));
    switch (operation.type()) {
    case Type::GroupCreated:
        return tr("%1 created group %2").arg(you, subject(operation));
    case Type::UserAdded:
        return targetIsMe ? tr("%1 joined the group").arg(you)
                          : tr("%1 added %2 to the group").arg(you, user(target(operation)));
    case Type::UserJoined:
        return tr("%1 joined the group by link").arg(you);
    case Type::UserLeft:
        return tr("%1 left the group").arg(you);
    case Type::UserRemoved:
        return tr("%1 were removed from the group").arg(you);
    case Type::PhotoChanged:
        return operation.attribute(Attribute::Deleted).toBool() ? tr("%1 removed group photo").arg(you)
                                                                : tr("%1 changed group photo").arg(you);
    case Type::SubjectChanged:
        return tr("%1 changed group name to %2").arg(you, subject(operation));
    case Type::MessagePinned:
        return tr("%1 Pinned %2").arg(you, messageReference(operation, link, tr("the file")));
    case Type::MessageUnpinned:
        return tr("%1 Unpinned %2").arg(you, messageReference(operation, link, tr("the file")));
    case Type::ConfCreated:
        return tr("%1 created the conference %2").arg(you, subject(operation));
    case Type::ConfRemoved:
        return tr("%1 removed the conference %2").arg(you, subject(operation));
    case Type::Unknown:
        break;
    }
    return QString::fromLatin1(Unhandled);
}
