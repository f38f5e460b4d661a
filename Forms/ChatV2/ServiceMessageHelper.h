#pragma once

// The one translated sentence of a service message (a group created, a member added, a
// message pinned, ...), about someone else or about the own user ("You"). The look of names
// and message references is the caller's: three decorators turn them into rich or plain text.
// Values from others (subjects, pinned texts) are escaped before they enter a sentence; the
// user decorator escapes the names it writes.

#include "ChatV2/Message.h"
#include "ChatV2/ServiceOperation.h"
#include "ChatV2/Session.h"
#include "ChatV2/User.h"

#include <QObject>
#include <QString>

#include <functional>

namespace ServiceMessage {
using UserDecorator = std::function<QString(const ChatV2::User&)>;
using SelfDecorator = std::function<QString(const QString&)>;
using MessageLinkDecorator = std::function<QString(qint64, const QString&)>;
} // namespace ServiceMessage

class ServiceMessageHelper : public QObject
{
    Q_OBJECT

public:
    static QString ToString(const ChatV2::Session& session, const ChatV2::Message& message,
        const ServiceMessage::UserDecorator& user, const ServiceMessage::SelfDecorator& self,
        const ServiceMessage::MessageLinkDecorator& link);
    /// Names as escaped display names, "You" and message texts as they are.
    static QString ToString(const ChatV2::Session& session, const ChatV2::Message& message);
};

class ServiceMessageLocalizerGeneric : public QObject
{
    Q_OBJECT

public:
    static QString ToString(const ChatV2::ServiceOperation& operation, const ServiceMessage::UserDecorator& user,
        const ServiceMessage::MessageLinkDecorator& link, const ChatV2::User& author);
};

class ServiceMessageLocalizerSelf : public QObject
{
    Q_OBJECT

public:
    static QString ToString(const ChatV2::ServiceOperation& operation, const ServiceMessage::SelfDecorator& self,
        const ServiceMessage::MessageLinkDecorator& link, const ServiceMessage::UserDecorator& user, bool targetIsMe);
};
