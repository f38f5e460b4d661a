#pragma once

// The one translated sentence of a service message (a group created, a member added, a
// message pinned, ...), about someone else or about the own user ("You"). The look of every
// text that enters a sentence is the caller's: decorators turn the names, the word "You", the
// message references and the texts taken from others (subjects, pinned texts) into rich or
// plain text, and their output is placed as given. The helper itself never escapes: rich-text
// decorators escape what they write, plain-text ones do not.

#include "ChatV2/Message.h"
#include "ChatV2/ServiceOperation.h"
#include "ChatV2/Session.h"
#include "ChatV2/User.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

namespace ServiceMessage {
using UserDecorator = std::function<QString(const ChatV2::User&)>;
using SelfDecorator = std::function<QString(const QString&)>;
/// Given the message's id and its text: the text decorator's output, or the translated "the file".
using MessageLinkDecorator = std::function<QString(qint64, const QString&)>;
/// Texts from others as the operation carries them: group and conference subjects, pinned texts.
using TextDecorator = std::function<QString(const QString&)>;

struct Decorators
{
    UserDecorator user;
    SelfDecorator self;
    MessageLinkDecorator link;
    TextDecorator text;
};

/// What a piece of a sentence is.
enum class Origin {
    /// The translated words around the arguments.
    Words,
    User,
    Self,
    MessageLink,
    /// A subject, through the text decorator.
    Text,
    /// The message's own text, for an operation this client does not know, through the text
    /// decorator.
    Body,
};

/// A sentence in the order it reads, each piece as its decorator wrote it.
struct Piece
{
    QString text;
    Origin origin = Origin::Words;

    bool operator==(const Piece& other) const { return text == other.text && origin == other.origin; }
};
using Pieces = QVector<Piece>;

/// The pieces' texts one after the other.
QString joined(const Pieces& pieces);
} // namespace ServiceMessage

class ServiceMessageHelper : public QObject
{
    Q_OBJECT

public:
    /// The sentence piece by piece: empty without a service operation; the message's text through
    /// the text decorator (escaped in rich text; its first 500 characters and "…" when longer)
    /// for an operation word this client does not know (with a warning).
    static ServiceMessage::Pieces ToPieces(
        const ChatV2::Session& session, const ChatV2::Message& message, const ServiceMessage::Decorators& decorators);
    /// Rich text: the given decorators write the names (escaping them), "You" and the message
    /// references; subjects and pinned texts are HTML-escaped before they enter the sentence.
    static QString ToString(const ChatV2::Session& session, const ChatV2::Message& message,
        const ServiceMessage::UserDecorator& user, const ServiceMessage::SelfDecorator& self,
        const ServiceMessage::MessageLinkDecorator& link);
    /// Plain text: names as display names, "You", subjects and message texts as they are.
    static QString ToString(const ChatV2::Session& session, const ChatV2::Message& message);
    /// The plain variant's decorators.
    static ServiceMessage::Decorators PlainDecorators();
};

class ServiceMessageLocalizerGeneric : public QObject
{
    Q_OBJECT

public:
    static ServiceMessage::Pieces ToPieces(const ChatV2::ServiceOperation& operation,
        const ServiceMessage::Decorators& decorators, const ChatV2::User& author);
    /// Rich text, as ServiceMessageHelper's rich variant writes it.
    static QString ToString(const ChatV2::ServiceOperation& operation, const ServiceMessage::UserDecorator& user,
        const ServiceMessage::MessageLinkDecorator& link, const ChatV2::User& author);
};

class ServiceMessageLocalizerSelf : public QObject
{
    Q_OBJECT

public:
    static ServiceMessage::Pieces ToPieces(
        const ChatV2::ServiceOperation& operation, const ServiceMessage::Decorators& decorators, bool targetIsMe);
    /// The user added to the group by @p author: "%1 added you to the group" with the author.
    static ServiceMessage::Pieces AddedByOther(
        const ServiceMessage::Decorators& decorators, const ChatV2::User& author);
    /// Rich text, as ServiceMessageHelper's rich variant writes it.
    static QString ToString(const ChatV2::ServiceOperation& operation, const ServiceMessage::SelfDecorator& self,
        const ServiceMessage::MessageLinkDecorator& link, const ServiceMessage::UserDecorator& user, bool targetIsMe);
};
